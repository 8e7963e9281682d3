/*
 * Sets the helper count through the environment for as long as a RenderThreads lives, and opens a
 * back end within that span.
 */
#include "RenderThreads.h"

#include <cstdlib>
#include <utility>

#include "engine/resources/Resources.h"

namespace benchsupport {

RenderThreads::RenderThreads(int helpers) {
    // Copied into a string, because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv("GLINTORA_RENDER_THREADS"))
        old_ = old, had_ = true;
    setenv("GLINTORA_RENDER_THREADS", std::to_string(helpers).c_str(), 1);
}

RenderThreads::~RenderThreads() {
    if (had_) {
        setenv("GLINTORA_RENDER_THREADS", old_.c_str(), 1);
    } else {
        unsetenv("GLINTORA_RENDER_THREADS");
    }
}

std::unique_ptr<engine::HeadlessBackend> openBackend(int helpers) {
    // The final 0 keeps a driver the user has already chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    RenderThreads threads(helpers);
    engine::BackendOptions o;  // 1080 x 1920
    o.contentRoot = engine::Resources::root().string();
    return std::move(engine::HeadlessBackend::create(o)).value();
}

}  // namespace benchsupport
