#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/TextMeasurer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextSamples.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/core/Tool.h"

namespace {

using engine::FontStyle;
using engine::GameObject;
using engine::Text;
using engine::TextMeasurer;
using glintora::Tool;

// Installs `measurer` for one test and puts the previous one back.
class MeasurerScope {
public:
    explicit MeasurerScope(TextMeasurer* measurer) : previous_(TextMeasurer::current()) {
        TextMeasurer::setCurrent(measurer);
    }
    ~MeasurerScope() { TextMeasurer::setCurrent(previous_); }
    MeasurerScope(const MeasurerScope&) = delete;
    MeasurerScope& operator=(const MeasurerScope&) = delete;

private:
    TextMeasurer* previous_;
};

// Advances at font size 32, scaled linearly with the size: "a" 10, "i" 2.5,
// "x" 0.1, "." 5, an ideograph 20, a combining mark or joiner 0, anything else 10.
// Bold adds 1 to every character that takes room.
class TableMeasurer final : public TextMeasurer {
public:
    std::vector<float> advances(const engine::TextStyle& style, std::string_view utf8) override {
        std::vector<engine::utf8::CodePoint> cps;
        engine::utf8::decode(utf8, cps);
        std::vector<float> out;
        for (const auto& cp : cps) {
            float a = 10;
            if (cp.value == U'i')
                a = 2.5f;
            else if (cp.value == U'x')
                a = 0.1f;
            else if (cp.value == U'.')
                a = 5;
            else if (cp.value >= 0x4E00 && cp.value <= 0x9FFF)
                a = 20;
            else if ((cp.value >= 0x300 && cp.value <= 0x36F) || cp.value == 0x200D)
                a = 0;
            if (a > 0 && (style.style == FontStyle::Bold || style.style == FontStyle::BoldItalic))
                a += 1;
            out.push_back(a * style.fontSize / 32.0f);
        }
        return out;
    }
    engine::Vector2 preferredSize(const engine::TextBlock& block) override {
        float w = 0;
        for (float a : advances(block.style, block.text))
            w += a;
        return {w, block.style.fontSize};
    }
};

class ToolTextMeasureFixed : public ::testing::Test {
protected:
    Text& Label(std::string s, int fontSize = 32) {
        label_.text = std::move(s);
        label_.fontSize = fontSize;
        return label_;
    }

    TableMeasurer measurer_;
    MeasurerScope scope_{&measurer_};
    GameObject object_{"label"};
    Text& label_ = object_.addComponent<Text>();
};

TEST_F(ToolTextMeasureFixed, GetTextLengSumsAdvancesAndRoundsTheSumUp) {
    struct Case {
        const char* text;
        const char* str;
        int fontSize;
        FontStyle style;
        int width;
    } cases[] = {
        {"", "", 32, FontStyle::Normal, 0},
        {"aaa", "", 32, FontStyle::Normal, 30},             // the label's own text
        {"aaa", "a中中", 32, FontStyle::Normal, 50},        // str instead of the label's text
        {"iii", "", 32, FontStyle::Normal, 8},              // 7.5 rounds up, not down
        {"aax", "", 32, FontStyle::Normal, 21},             // 20.1: up, not to nearest
        {"iiii", "", 32, FontStyle::Normal, 10},            // exactly 10: no extra unit
        {"e\u0301e\u0301", "", 32, FontStyle::Normal, 20},  // marks take no room
        {"aaa", "", 64, FontStyle::Normal, 60},             // the label's font size
        {"aaa", "", 32, FontStyle::Bold, 33},               // and style
        {"aaa", "", 32, FontStyle::Italic, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text& t = Label(c.text, c.fontSize);
        t.fontStyle = c.style;
        EXPECT_EQ(Tool::GetTextLeng(t, c.str), c.width);
    }
}

TEST_F(ToolTextMeasureFixed, SumsOfInexactFractionsStillLandOnWholeUnits) {
    // 0.1 has no exact float: a hundred of them sum to a hair over 10.
    Text& t = Label(std::string(100, 'x'));
    EXPECT_EQ(Tool::GetTextLeng(t), 10);
    EXPECT_EQ(Tool::StripLength(t, 10), t.text);
    EXPECT_EQ(Tool::StringEllipsis(t, 10, "..."), t.text);
    t.text += "x";
    EXPECT_EQ(Tool::GetTextLeng(t), 11);
    EXPECT_EQ(Tool::StripLength(t, 10), std::string(100, 'x'));
}

TEST_F(ToolTextMeasureFixed, StripLengthKeepsTheLongestPrefixWithinTheWidth) {
    struct Case {
        const char* text;
        int width;
        const char* prefix;
    } cases[] = {
        {"aaaa", 30, "aaa"},  // the prefix lands exactly on the width
        {"aaaa", 29, "aa"},   // one unit short of it
        {"aaaa", 31, "aaa"},
        {"aaaa", 40, "aaaa"},
        {"aaaa", 1000, "aaaa"},
        {"aaaa", 0, ""},
        {"aaaa", -5, ""},
        {"", 100, ""},
        {"iiii", 7, "ii"},  // 7.5 > 7
        {"iiii", 8, "iii"},
        {"a中a", 29, "a"},  // the three-byte ideograph is the one that does not fit
        {"a中a", 30, "a中"},
        {"中中", 19, ""},
        {"ae\u0301b", 20, "ae\u0301"},  // the mark stays with its letter
        {"ae\u0301b", 19, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
        Text& t = Label(c.text);
        const std::string prefix = Tool::StripLength(t, c.width);
        EXPECT_EQ(prefix, c.prefix);
        // What StripLength keeps measures within the width.
        if (!prefix.empty()) {
            EXPECT_LE(Tool::GetTextLeng(t, prefix), c.width);
        }
    }
}

TEST_F(ToolTextMeasureFixed, StripLengthUsesTheLabelsSizeAndStyle) {
    Text& t = Label("aaaa", 64);  // 20 per character
    EXPECT_EQ(Tool::StripLength(t, 59), "aa");
    EXPECT_EQ(Tool::StripLength(t, 60), "aaa");
    t.fontSize = 32;
    t.fontStyle = FontStyle::Bold;  // 11 per character
    EXPECT_EQ(Tool::StripLength(t, 32), "aa");
    EXPECT_EQ(Tool::StripLength(t, 33), "aaa");
}

TEST_F(ToolTextMeasureFixed, StringEllipsisCutsToMakeRoomForTheSuffix) {
    struct Case {
        const char* text;
        int maxWidth;
        const char* suffix;
        const char* result;
    } cases[] = {
        {"aaaaa", 50, "...", "aaaaa"},   // fits exactly: unchanged, no suffix
        {"aaaaa", 49, "...", "aaa..."},  // 49 - 15 leaves 34 for the text
        {"aaaaa", 45, "...", "aaa..."},  // 30 of text + 15 of suffix
        {"aaaaa", 44, "...", "aa..."},
        {"aaaaa", 45, "\u2026", "aaa\u2026"},  // a multi-byte suffix
        {"a中中中", 60, "...", "a中..."},      // 10 + 40 + 15 > 60
        {"a中中中", 65, "...", "a中中..."},
        {"a中中中", 69, "...", "a中中..."},
        {"a中中中", 70, "...", "a中中中"},
        {"aaaaa", 45, "", "aaaa"},          // an empty suffix takes no room
        {"aaaaa", 10, "......", "......"},  // a suffix wider than the room stands alone
        {"", 0, "...", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.maxWidth));
        EXPECT_EQ(Tool::StringEllipsis(Label(c.text), c.maxWidth, c.suffix), c.result);
    }
}

TEST_F(ToolTextMeasureFixed, WithoutAMeasurerEveryTextMeasuresZero) {
    MeasurerScope none(nullptr);
    Text& t = Label("aaaa");
    EXPECT_EQ(Tool::GetTextLeng(t), 0);
    EXPECT_EQ(Tool::StripLength(t, 0), "aaaa");
    EXPECT_EQ(Tool::StringEllipsis(t, 0, "..."), "aaaa");
}

// ---- With the real fonts ------------------------------------------------------

// One text engine for the suite: opening the CJK faces costs milliseconds each.
engine::TextEngine& Fonts() {
    static engine::TextEngine engine;
    return engine;
}

class ToolTextMeasureFonts : public ::testing::Test {
protected:
    Text& Label(std::string s, int language = 1, int fontSize = 32) {
        label_.text = std::move(s);
        label_.language = language;
        label_.fontSize = fontSize;
        return label_;
    }
    // The width the text engine lays the label's text out in, unwrapped.
    float LaidOutWidth(const Text& t) {
        engine::TextBlock b{t.text, t.style(), engine::TextAlign::UpperLeft, false, {0, 0}};
        return Fonts().preferredSize(b).x;
    }

    MeasurerScope scope_{&Fonts()};
    GameObject object_{"label"};
    Text& label_ = object_.addComponent<Text>();
};

constexpr const char* kLatin = "Find the hidden objects";
constexpr const char* kCjk = "寻找隐藏的物品";
constexpr const char* kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one emoji

TEST_F(ToolTextMeasureFonts, GetTextLengIsTheWidthTheTextIsDrawnIn) {
    struct Case {
        std::string text;
        int language;
    } cases[] = {{kLatin, 1}, {kCjk, 0}, {std::string("\U0001F50D\U0001F381") + kFamily, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text& t = Label(c.text, c.language);
        const float drawn = LaidOutWidth(t);
        ASSERT_GT(drawn, 0);
        const int measured = Tool::GetTextLeng(t);
        EXPECT_GE(measured, drawn - 0.01f);
        EXPECT_LT(measured, drawn + 1);
        // Twice the font size, about twice the width (hinting moves it a little).
        t.fontSize = 64;
        EXPECT_NEAR(Tool::GetTextLeng(t), 2.0 * measured, 0.05 * measured);
    }
}

TEST_F(ToolTextMeasureFonts, IdeographsCutAtWholeCharacters) {
    Text& t = Label(kCjk, 0);
    const int one = Tool::GetTextLeng(t, "寻");
    ASSERT_GT(one, 0);
    EXPECT_EQ(Tool::GetTextLeng(t), 7 * one);  // full-width: every ideograph as wide
    EXPECT_EQ(Tool::StripLength(t, 3 * one), "寻找隐");
    EXPECT_EQ(Tool::StripLength(t, 3 * one - 1), "寻找");
    // The ellipsis takes the room of at most one ideograph, so four stay.
    const int ellipsis = Tool::GetTextLeng(t, "…");
    ASSERT_GT(ellipsis, 0);
    ASSERT_LE(ellipsis, one);
    EXPECT_EQ(Tool::StringEllipsis(t, 5 * one, "…"), "寻找隐藏…");
    EXPECT_EQ(Tool::StringEllipsis(t, 4 * one + ellipsis - 1, "…"), "寻找隐…");
    EXPECT_EQ(Tool::StringEllipsis(t, 7 * one, "…"), kCjk);
}

TEST_F(ToolTextMeasureFonts, AnEmojiSequenceIsKeptWholeOrLeftOut) {
    const std::string text = std::string("a") + kFamily + "b";
    Text& t = Label(text);
    const int full = Tool::GetTextLeng(t);
    const std::vector<std::string> allowed{"", "a", std::string("a") + kFamily, text};
    std::vector<std::string> seen;
    for (int width = 0; width <= full; ++width) {
        const std::string prefix = Tool::StripLength(t, width);
        ASSERT_NE(std::find(allowed.begin(), allowed.end(), prefix), allowed.end())
            << "width " << width << " gave " << prefix.size() << " bytes";
        if (seen.empty() || seen.back() != prefix)
            seen.push_back(prefix);
    }
    EXPECT_EQ(seen, allowed);  // each cut point is reached, in order
}

TEST_F(ToolTextMeasureFonts, EveryLanguageCutsIntoAValidPrefixThatFits) {
    for (const auto& sample : engine::TextSamples::all()) {
        SCOPED_TRACE(std::string(sample.code));
        Text& t = Label(std::string(sample.text), sample.language);
        const int full = Tool::GetTextLeng(t);
        ASSERT_GT(full, 0);
        EXPECT_EQ(Tool::StripLength(t, full), t.text);
        std::size_t previous = 0;
        for (int width = 0; width < full; width += 7) {
            const std::string prefix = Tool::StripLength(t, width);
            ASSERT_EQ(t.text.compare(0, prefix.size(), prefix), 0);
            ASSERT_GE(prefix.size(), previous);  // a wider room never keeps less
            previous = prefix.size();
            // Valid UTF-8: re-encoding the decoded prefix gives it back.
            std::vector<engine::utf8::CodePoint> cps;
            engine::utf8::decode(prefix, cps);
            std::string again;
            for (const auto& cp : cps)
                engine::utf8::append(again, cp.value);
            ASSERT_EQ(again, prefix);
            // Measured on its own the prefix may lose a kerning pair at the
            // cut, never more than a unit.
            if (!prefix.empty()) {
                EXPECT_LE(Tool::GetTextLeng(t, prefix), width + 1);
            }
        }
        const std::string cut = Tool::StringEllipsis(t, full / 2, "...");
        EXPECT_LE(Tool::GetTextLeng(t, cut), full / 2 + 1);
        EXPECT_TRUE(cut.ends_with("..."));
    }
}

TEST(ToolTextMeasureCanvas, AScaledCanvasMeasuresInTheLabelsOwnUnits) {
    // Half the design resolution: the canvas draws fonts at half size.
    MeasurerScope scope(&Fonts());
    engine::SceneHarness h(540, 960);
    GameObject& canvas = h.scene().createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasScaler>();
    GameObject& child = canvas.addChild("label");
    Text& scaled = child.addComponent<Text>();
    scaled.text = kLatin;
    h.step();
    ASSERT_NEAR(canvas.getComponent<engine::Canvas>()->scaleFactor(), 0.5f, 1e-4f);

    GameObject loose("loose");
    Text& plain = loose.addComponent<Text>();
    plain.text = kLatin;
    EXPECT_EQ(Tool::GetTextLeng(scaled), Tool::GetTextLeng(plain));
    EXPECT_EQ(Tool::StripLength(scaled, 100), Tool::StripLength(plain, 100));
}

}  // namespace
