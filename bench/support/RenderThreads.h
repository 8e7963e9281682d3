#pragma once

// The compositor's helper thread count for the headless back ends made
// while a RenderThreads lives ($GLINTORA_RENDER_THREADS, restored after),
// and a 1080 x 1920 headless back end opened with it.

#include <memory>
#include <string>

#include "engine/backend/HeadlessBackend.h"

namespace benchsupport {

class RenderThreads {
public:
    explicit RenderThreads(int helpers);
    ~RenderThreads();
    RenderThreads(const RenderThreads&) = delete;
    RenderThreads& operator=(const RenderThreads&) = delete;

private:
    std::string old_;
    bool had_ = false;
};

// `helpers` 1 is two render threads (the caller and one helper), what a
// two-core phone has to spare.
std::unique_ptr<engine::HeadlessBackend> openBackend(int helpers);

}  // namespace benchsupport
