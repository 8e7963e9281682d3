#pragma once

// A canvas at the design size in a headless harness, with widgets built from
// prefab JSON (the same loader content goes through, so the settings' names
// are exercised too) and a log for what their events report.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/PrefabLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace widgettest {

class WidgetFixture : public ::testing::Test {
protected:
    WidgetFixture() {
        engine::GameObject& c = h.scene().createObject("Canvas");
        c.addComponent<engine::Canvas>();
        c.addComponent<engine::CanvasScaler>();
        canvas = &c;
    }

    // Builds `prefabJson` under the canvas and runs a frame (awake, start).
    engine::GameObject& load(const std::string& prefabJson) {
        auto built = engine::PrefabLoader::build(nlohmann::json::parse(prefabJson), "test.json",
                                                 "Prefabs/Test");
        if (!built.ok())
            throw std::runtime_error(built.error().message);
        engine::GameObject& o = canvas->addChild(std::move(built).value());
        h.step();
        return o;
    }

    // Appends "<name>:<value>" to `log` for each call.
    template <class T>
    auto recorder(std::string name) {
        return [this, name](T value) {
            if constexpr (std::is_same_v<T, bool>)
                log.push_back(name + ":" + (value ? "on" : "off"));
            else
                log.push_back(name + ":" + std::to_string(value));
        };
    }

    engine::SceneHarness h{1080, 1920};
    engine::GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace widgettest
