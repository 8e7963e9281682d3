#pragma once

// Checks that every text of a window reads in the language it is in:
// drawn with a font that has each of its characters (a missing one shows as
// the fallback box), and inside its box (wrapped texts in height, one-line
// texts in width too). Needs the real fonts: render a frame first
// (SceneHarness::renderPixels installs them).

#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextMeasurer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Text.h"

namespace gametest {

// Every character of every text has a font in the text's language.
inline void ExpectGlyphs(const engine::GameObject& window) {
    auto* fonts = dynamic_cast<engine::TextEngine*>(engine::TextMeasurer::current());
    ASSERT_NE(fonts, nullptr) << "no real fonts installed";
    for (engine::Text* text : window.getComponentsInChildren<engine::Text>()) {
        if (text->text.empty())
            continue;
        engine::TextBlock block;
        block.text = text->text;
        block.style = text->style();
        block.wrap = false;
        EXPECT_FALSE(fonts->layout(block).anyMissing())
            << window.name() << " " << text->gameObject().name() << ": " << text->text
            << ": a character no font has";
    }
}

inline void ExpectReadable(const engine::GameObject& window) {
    ExpectGlyphs(window);
    for (engine::Text* text : window.getComponentsInChildren<engine::Text>()) {
        if (text->text.empty())
            continue;
        const auto box = text->transform().size();
        SCOPED_TRACE(window.name() + " " + text->gameObject().name() + ": " + text->text);
        if (!text->wrap) {
            EXPECT_LE(text->preferredWidth(), box.x);
        }
        EXPECT_LE(text->preferredHeight(), box.y);
    }
}

}  // namespace gametest
