/*
 * Wraps a scene harness in fresh game state and looks up a path's first segment as a registered
 * window before trying the whole path in the scene.
 */
#include "GameHarness.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/ObjectPath.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace gametest {

namespace detail {

FreshGameState::FreshGameState() {
    GameSingletons::Reset();
    engine::Application::setDataDirectory(dataDir.path());
}

// This body runs before the dataDir member is destroyed, so the override ends while its folder
// object still exists.
FreshGameState::~FreshGameState() {
    GameSingletons::Reset();
    engine::Application::resetDataDirectory();
}

}  // namespace detail

GameHarness::GameHarness(int width, int height, float frameTime)
    : SceneHarness(width, height, frameTime) {}

engine::GameObject* GameHarness::find(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    if (glintora::UIManager* manager = glintora::UIManager::Instance()) {
        if (auto* window = manager->FindUI<glintora::UIBase>(first)) {
            engine::GameObject& root = window->gameObject();
            if (first.size() == path.size())
                return &root;
            std::string_view rest = path.substr(first.size() + 1);
            if (!engine::ObjectPath::isPattern(rest))
                return root.find(rest);
            auto found = engine::ObjectPath::matchBelow(root, rest, true);
            return found.empty() ? nullptr : found.front();
        }
    }
    return SceneHarness::find(path);
}

}  // namespace gametest
