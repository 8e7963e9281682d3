#pragma once

// The scene harness for game tests: a fresh data directory (the save files'
// folder) per harness, the game's singletons reset before its scene exists
// and again once it is gone, and paths that may start with a registered
// window's name: "UIHome/**/btnEasy" is the first btnEasy anywhere below the
// window UIHome, wherever that window hangs ("UIMain/BG/Bottom/btnSkip" a
// plain child path below UIMain). Other paths are scene paths as in
// engine::SceneHarness.

#include <filesystem>
#include <string_view>

#include "GameSingletons.h"
#include "TempDir.h"
#include "engine/testing/SceneHarness.h"

namespace gametest {

namespace detail {
// Constructed before the scene harness and destroyed after it.
struct FreshGameState {
    FreshGameState();
    ~FreshGameState();
    FreshGameState(const FreshGameState&) = delete;
    FreshGameState& operator=(const FreshGameState&) = delete;
    testsupport::TempDir dataDir;
};
}  // namespace detail

class GameHarness : private detail::FreshGameState, public engine::SceneHarness {
public:
    explicit GameHarness(int width = 1080, int height = 1920, float frameTime = 1.0f / 60);

    // The data directory of this harness (Application::persistentDataPath).
    const std::filesystem::path& dataDir() const { return FreshGameState::dataDir.path(); }

    engine::GameObject* find(std::string_view path) const override;
};

}  // namespace gametest
