#pragma once

// The shipped demo scene in a harness, and its widgets window opened by a
// tap on its button, as the tests of the demo and of each band need them.

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "engine/testing/SceneHarness.h"
#include "game/demo/DemoComponents.h"

namespace shelltest {

// Loads content/Scenes/Demo into `h` and runs its first frame; fails the
// test (fatally: call through ASSERT_NO_FATAL_FAILURE) when it cannot.
inline void LoadShippedDemo(engine::SceneHarness& h) {
    glintora::RegisterDemoComponents();
    engine::Resources::setRoot({});  // the shipped content
    auto loaded = engine::Resources::loadScene("Scenes/Demo", h.scene());
    ASSERT_TRUE(loaded) << loaded.error().message;
    h.step();
}

// LoadShippedDemo, then the widgets window through its button, settled.
inline void OpenShippedWidgetsWindow(engine::SceneHarness& h) {
    LoadShippedDemo(h);
    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnWidgets"));
    h.advance(0.4f);
    ASSERT_NE(h.find("PopCanvas/UIDemoWidgets"), nullptr);
}

}  // namespace shelltest
