#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>

#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/text/CharClass.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextSamples.h"

namespace {

using engine::FontFace;
using engine::TextBlock;
using engine::TextStyle;

// One text engine for the suite: opening the CJK faces costs milliseconds each.
engine::TextEngine& text() {
    static engine::TextEngine engine;
    return engine;
}

TextBlock block(std::string s, float width, int language = 1, float size = 32) {
    TextBlock b;
    b.text = std::move(s);
    b.style.fontSize = size;
    b.style.language = language;
    b.boxSize = {width, 400};
    b.align = engine::TextAlign::UpperLeft;
    return b;
}

std::vector<std::string> lineTexts(const engine::TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines()) {
        std::string s;
        for (auto i = line.clusterBegin; i < line.clusterEnd; ++i) {
            const auto& c = l.clusters()[i];
            s += std::string(l.text().substr(c.begin, c.end - c.begin));
        }
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n'))
            s.pop_back();
        out.push_back(s);
    }
    return out;
}

TEST(TextFonts, EveryLanguageSampleHasEveryGlyphInTheChosenFont) {
    for (const auto& sample : engine::TextSamples::all()) {
        SCOPED_TRACE(std::string(sample.code));
        TextBlock b = block(std::string(sample.text), 0, sample.language);
        const auto& l = text().layout(b);
        EXPECT_FALSE(l.anyMissing());
        for (const auto& c : l.clusters()) {
            if (c.newline)
                continue;
            ASSERT_NE(c.font, nullptr);
            EXPECT_FALSE(c.missing) << "U+" << std::hex << static_cast<unsigned>(c.base);
            // Every code point of the cluster that draws ink is in its font
            // (joiners and selectors are consumed by the emoji font's shaping).
            for (std::uint32_t k = 0; k < c.codePointCount; ++k) {
                const char32_t cp = l.codePoints()[c.firstCodePoint + k].value;
                if (c.font->face == FontFace::Emoji || cp == 0x200D ||
                    (cp >= 0xFE00 && cp <= 0xFE0F))
                    continue;
                EXPECT_TRUE(c.font->provides(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
            }
        }
    }
}

// The package paths the catalog tries first are only a shortcut: each slot
// must name the file and collection index fontconfig itself gives (a wrong
// CJK index would draw Korean with the Japanese shapes), and a face or style
// fontconfig does not have falls back as it always did.
TEST(TextFonts, CatalogAgreesWithFontconfigForEveryFaceAndStyle) {
    const auto catalog = engine::FontCatalog::discover();
    const auto asked = engine::FontCatalog::discoverThroughFontconfig();
    ASSERT_TRUE(asked.file(FontFace::Latin, false, false))
        << "fontconfig is loaded and knows Noto Sans";
    for (int f = 0; f < engine::kFontFaceCount; ++f) {
        const auto face = static_cast<FontFace>(f);
        for (bool bold : {false, true}) {
            for (bool italic : {false, true}) {
                SCOPED_TRACE(std::string(engine::FontCatalog::familyName(face)) +
                             (bold ? " bold" : "") + (italic ? " italic" : ""));
                const auto& mine = catalog.file(face, bold, italic);
                const auto& theirs = asked.file(face, bold, italic);
                ASSERT_TRUE(mine);
                ASSERT_TRUE(theirs);
                EXPECT_EQ(mine->path, theirs->path);
                EXPECT_EQ(mine->index, theirs->index);
            }
        }
    }
}

// Lone emoji are taken from FreeType in one decode instead of through
// SDL_ttf's shaping: for every emoji the content draws, and the kinds of
// sequence that must still be shaped, the glyph is byte for byte what SDL_ttf
// itself draws.
TEST(TextRender, EmojiGlyphsAreExactlyWhatSdlTtfDraws) {
    std::set<std::string> sequences = {
        "\xF0\x9F\x8D\x8E",                              // a lone pictograph
        "\xE2\x98\x81\xEF\xB8\x8F",                      // with its presentation selector
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",              // a skin tone
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80",  // a ZWJ sequence
        "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",              // a flag
        "#\xEF\xB8\x8F\xE2\x83\xA3",                     // a keycap
        "\xE2\x98\x81",                                  // text presentation by default
    };
    namespace fs = std::filesystem;
    for (const auto& e :
         fs::directory_iterator(fs::path(GLINTORA_TEST_SOURCE_DIR) / "content/Atlas")) {
        std::ifstream in(e.path());
        const auto atlas = nlohmann::json::parse(in, nullptr, false);
        if (!atlas.is_object() || !atlas.contains("sprites"))
            continue;
        for (const auto& [name, sprite] : atlas["sprites"].items())
            if (sprite.is_object() && sprite.contains("emoji") && sprite["emoji"].is_string())
                sequences.insert(sprite["emoji"].get<std::string>());
    }
    ASSERT_GT(sequences.size(), 20u) << "the content's emoji were read";

    const auto& file = text().fonts().catalog().file(FontFace::Emoji, false, false);
    ASSERT_TRUE(file);
    TTF_Font* reference =
        TTF_OpenFontIndex(file->path.c_str(), engine::FontCache::kEmojiStrike, file->index);
    ASSERT_NE(reference, nullptr);
    TTF_SetFontKerning(reference, 0);
    for (const std::string& sequence : sequences) {
        SCOPED_TRACE(sequence);
        engine::SurfacePtr mine = text().emojiGlyph(sequence);
        engine::SurfacePtr theirs(
            TTF_RenderUTF8_Blended(reference, sequence.c_str(), SDL_Color{255, 255, 255, 255}));
        ASSERT_TRUE(mine && theirs);
        ASSERT_EQ(mine->format->format, theirs->format->format);
        ASSERT_EQ(mine->w, theirs->w);
        ASSERT_EQ(mine->h, theirs->h);
        int differing = 0;
        for (int y = 0; y < mine->h; ++y)
            differing += std::memcmp(static_cast<const char*>(mine->pixels) + y * mine->pitch,
                                     static_cast<const char*>(theirs->pixels) + y * theirs->pitch,
                                     static_cast<std::size_t>(mine->w) * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differing";
    }
    TTF_CloseFont(reference);
}

TEST(TextFonts, FallbackPicksTheFaceForTheScriptAndLanguage) {
    struct Case {
        const char* text;
        int language;
        FontFace face;  // of the first cluster
    } cases[] = {
        {"A", 1, FontFace::Latin},
        {"ไ", 8, FontFace::Thai},
        {"A", 8, FontFace::Latin},  // Thai has no Latin letters
        {"1", 8, FontFace::Latin},  // ... nor digits
        {"中", 0, FontFace::CjkSC},
        {"中", 2, FontFace::CjkTC},
        {"中", 9, FontFace::CjkJP},
        {"한", 5, FontFace::CjkKR},
        {"中", 1, FontFace::CjkSC},  // CJK inside English text
        {"A", 0, FontFace::CjkSC},   // a Chinese line stays in one face
        {"🎁", 1, FontFace::Emoji},
        {"❤️", 1, FontFace::Emoji},   // text-default pictograph asked for as emoji
        {"1️⃣", 1, FontFace::Emoji},  // keycap
        {"#", 1, FontFace::Latin},        // the emoji font has '#' too; text faces come first
        {" ", 1, FontFace::Latin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto& l = text().layout(block(c.text, 0, c.language));
        ASSERT_FALSE(l.clusters().empty());
        ASSERT_NE(l.clusters()[0].font, nullptr);
        EXPECT_EQ(l.clusters()[0].font->face, c.face);
    }
}

TEST(TextFonts, MarksJoinersAndModifiersStayWithTheirBase) {
    struct Case {
        const char* text;
        std::size_t clusters;
    } cases[] = {
        {"👨‍👩‍👧", 1},  // ZWJ family
        {"👍🏽", 1},            // skin tone
        {"🇯🇵🇫🇷", 2},                // two flags, not four indicators
        {"e\u0301a", 2},            // combining acute
        {"ค้น", 2},                  // Thai tone mark on its consonant
        {"1️⃣2", 2},            // keycap sequence then a digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto& l = text().layout(block(c.text, 0));
        EXPECT_EQ(l.clusters().size(), c.clusters);
        // One run per font: a sequence is never split between fonts.
        EXPECT_LE(l.runs().size(), c.clusters);
    }
}

TEST(TextMeasure, AdvancesSumToThePreferredWidth) {
    for (const auto& sample : engine::TextSamples::all()) {
        SCOPED_TRACE(std::string(sample.code));
        TextStyle style;
        style.fontSize = 40;
        style.language = sample.language;
        const auto adv = text().advances(style, sample.text);
        // One advance per code point; those inside a cluster are zero.
        const auto& l = text().layout(block(std::string(sample.text), 0, sample.language, 40));
        EXPECT_EQ(adv.size(), l.codePoints().size());
        const float sum = std::accumulate(adv.begin(), adv.end(), 0.0f);
        TextBlock b = block(std::string(sample.text), 0, sample.language, 40);
        b.wrap = false;
        const auto size = text().preferredSize(b);
        EXPECT_NEAR(sum, size.x, 0.01f);
        EXPECT_GT(size.y, 40);
        EXPECT_LT(size.y, 80) << "one line";
        for (float a : adv)
            EXPECT_GE(a, 0);
    }
    // Bigger text is wider, bold is wider than regular.
    TextStyle small, big, bold;
    small.fontSize = 20, big.fontSize = 40, bold.fontSize = 20;
    bold.style = engine::FontStyle::Bold;
    auto width = [](const std::vector<float>& a) {
        return std::accumulate(a.begin(), a.end(), 0.0f);
    };
    EXPECT_NEAR(width(text().advances(big, "Hello")), 2 * width(text().advances(small, "Hello")),
                2);
    EXPECT_GT(width(text().advances(bold, "Hello")), width(text().advances(small, "Hello")));
}

// A zooming text asks for a new size nearly every frame: the open sizes stay
// bounded, and a size closed and opened again measures as it did.
TEST(TextFonts, ZoomingOpensABoundedNumberOfSizes) {
    engine::TextEngine engine;
    TextStyle style;
    style.fontSize = 30;
    const auto first = engine.advances(style, "Zoom in ✨ 你好");
    for (int size = 8; size < 200; ++size) {
        TextStyle zoomed = style;
        zoomed.fontSize = static_cast<float>(size);
        engine.advances(zoomed, "Zoom in ✨ 你好");
        EXPECT_LE(engine.fonts().openFonts(), engine::FontCache::kMaxOpen + 8) << size;
    }
    EXPECT_EQ(engine.advances(style, "Zoom in ✨ 你好"), first);
}

TEST(TextMeasure, WrapsAtSpacesAndKeepsLinesInsideTheBox) {
    TextBlock b = block("Find XX items to unlock next level!", 260);
    const auto& l = text().layout(b);
    ASSERT_GT(l.lines().size(), 1u);
    for (const auto& line : l.lines())
        EXPECT_LE(line.width, 260.01f);
    for (const auto& s : lineTexts(l)) {
        // Every line is made of whole words of the input.
        EXPECT_NE(std::string(b.text).find(s), std::string::npos) << s;
        EXPECT_NE(s.front(), ' ');
    }
    const auto size = text().preferredSize(b);
    EXPECT_LE(size.x, 260.01f);
    EXPECT_NEAR(size.y, l.lineHeight() * static_cast<float>(l.lines().size()), 0.01f);
    // A word longer than the box is cut between letters rather than overflowing.
    const auto& longWord = text().layout(block("Supercalifragilistic", 100));
    EXPECT_GT(longWord.lines().size(), 1u);
    for (const auto& line : longWord.lines())
        EXPECT_LE(line.width, 100.01f);
    // Explicit line breaks always break; no wrapping keeps one line otherwise.
    TextBlock nowrap = block("one two three four five six\nseven", 50);
    nowrap.wrap = false;
    EXPECT_EQ(text().layout(nowrap).lines().size(), 2u);
}

TEST(TextMeasure, CaretStandsWhereTheWrappedTextIsDrawn) {
    TextBlock b = block("Find items here", 120);
    b.align = engine::TextAlign::UpperCenter;
    // Copy what the layout says before asking for carets (they lay out again).
    const auto& l = text().layout(b);
    ASSERT_EQ(lineTexts(l), (std::vector<std::string>{"Find", "items", "here"}));
    const float lineHeight = l.lineHeight();
    std::vector<float> widths;
    for (const auto& line : l.lines())
        widths.push_back(line.width);
    auto width = [](const std::vector<float>& a) {
        return std::accumulate(a.begin(), a.end(), 0.0f);
    };
    const float findWidth = width(text().advances(b.style, "Find"));
    const float iWidth = width(text().advances(b.style, "i"));

    struct Case {
        std::size_t offset;
        float x, top;
    };
    const Case cases[] = {
        {0, (120 - widths[0]) / 2, 0},                            // before "Find"
        {4, (120 - widths[0]) / 2 + findWidth, 0},                // after it, before the space
        {5, (120 - widths[1]) / 2, lineHeight},                   // a wrapped line's start
        {6, (120 - widths[1]) / 2 + iWidth, lineHeight},          // inside "items"
        {15, (120 - widths[2]) / 2 + widths[2], 2 * lineHeight},  // the end
    };
    for (const Case& c : cases) {
        const engine::CaretPlace p = text().caretPlace(b, c.offset);
        EXPECT_NEAR(p.x, c.x, 0.5f) << "offset " << c.offset;
        EXPECT_NEAR(p.top, c.top, 0.01f) << "offset " << c.offset;
        EXPECT_NEAR(p.height, lineHeight, 0.01f);
    }
    // After a final line break the caret waits at the start of the empty line.
    TextBlock trailing = block("ab\n", 300);
    const engine::CaretPlace p = text().caretPlace(trailing, 3);
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.top, lineHeight, 0.01f);
}

TEST(TextMeasure, WrapsCjkBetweenIdeographsButNotBeforeClosingPunctuation) {
    // 18 ideographs and punctuation, no spaces.
    const auto& l = text().layout(block("恭喜通关！找到目标解锁下一关。继续加油吧！", 200, 0));
    ASSERT_GT(l.lines().size(), 2u);
    for (const auto& s : lineTexts(l)) {
        EXPECT_NE(s.rfind("！", 0), 0u) << "line starts with a closing mark: " << s;
        EXPECT_NE(s.rfind("。", 0), 0u) << s;
    }
    for (const auto& line : l.lines())
        EXPECT_LE(line.width, 200.01f);
}

TEST(TextMeasure, WrapsThaiAtWordBoundaries) {
    // "Find the item to unlock the next level" with no spaces.
    const std::string thai = "ค้นหาไอเทมเพื่อปลดล็อกด่านถัดไป";
    const auto& l = text().layout(block(thai, 150, 8));
    ASSERT_GT(l.lines().size(), 1u);
    const auto lines = lineTexts(l);
    const std::vector<std::string> words = {"ค้นหา", "ไอเทม", "เพื่อ", "ปลด",
                                            "ล็อก",  "ด่าน",   "ถัด",  "ไป"};
    for (const auto& s : lines) {
        // Each line is a concatenation of whole words.
        std::string rest = s;
        while (!rest.empty()) {
            bool matched = false;
            for (const auto& w : words) {
                if (rest.rfind(w, 0) == 0) {
                    rest = rest.substr(w.size());
                    matched = true;
                    break;
                }
            }
            ASSERT_TRUE(matched) << "line does not end at a word boundary: " << s;
        }
    }
}

TEST(TextRender, EverySampleInksItsBoxAndEmojiKeepTheirColour) {
    for (const auto& sample : engine::TextSamples::all()) {
        SCOPED_TRACE(std::string(sample.code));
        TextBlock b = block(std::string(sample.text), 1000, sample.language, 36);
        b.boxSize = {1000, 120};
        auto r = text().render(b, engine::Color::black());
        ASSERT_TRUE(r.ok());
        SDL_Surface* s = r.value().surface.get();
        int inked = 0, coloured = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const std::uint32_t p = row[x];
                if ((p >> 24) > 128)
                    ++inked;
                const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                if ((p >> 24) > 128 &&
                    std::max({red, green, blue}) - std::min({red, green, blue}) > 80)
                    ++coloured;
            }
        }
        EXPECT_GT(inked, 500);
        if (sample.code == "emoji") {
            EXPECT_GT(coloured, 500) << "emoji are drawn in colour, not in the text colour";
        } else {
            EXPECT_EQ(coloured, 0) << "plain text is drawn in the ink colour";
        }
    }
}

TEST(TextRender, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        engine::TextAlign align;
        bool left, right, top, bottom;  // which box margins the ink leaves empty
    } cases[] = {
        {engine::TextAlign::UpperLeft, false, true, false, true},
        {engine::TextAlign::MiddleCenter, true, true, true, true},
        {engine::TextAlign::LowerRight, true, false, true, false},
    };
    for (const auto& c : cases) {
        TextBlock b = block("Level", 400, 1, 40);
        b.boxSize = {400, 200};
        b.align = c.align;
        auto r = text().render(b, engine::Color::white());
        ASSERT_TRUE(r.ok());
        const auto& o = r.value().origin;
        const float x0 = o.x, y0 = o.y;
        const float x1 = x0 + static_cast<float>(r.value().surface->w),
                    y1 = y0 + static_cast<float>(r.value().surface->h);
        EXPECT_EQ(x0 > 50, c.left);
        EXPECT_EQ(x1 < 350, c.right);
        EXPECT_EQ(y0 > 30, c.top);
        EXPECT_EQ(y1 < 170, c.bottom);
    }
}

using rendertest::RenderTest;

TEST_F(RenderTest, TextIsDrawnInItsColourAndFadedByAlpha) {
    engine::DrawList list;
    engine::DrawCommand t;
    t.kind = engine::DrawKind::Text;
    t.text = block("■■■■", 200, 1, 60);  // solid squares: plenty of full-coverage pixels
    t.text.boxSize = {200, 100};
    t.text.align = engine::TextAlign::MiddleCenter;
    t.quad = rendertest::box(0, 0, 200, 100);
    t.color = {1, 0, 0, 1};
    list.add(t);
    t.quad = rendertest::box(0, 100, 200, 100);
    t.color = {1, 0, 0, 0.5f};
    list.add(t);
    render(list);
    int full = 0, half = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (at(x, y).r == 255 && at(x, y).g == 0)
                ++full;
            if (std::abs(at(x, y + 100).r - 128) <= 2 && at(x, y + 100).g == 0)
                ++half;
        }
    EXPECT_GT(full, 500);
    EXPECT_GT(half, 500);
}

// Text drawn as geometry (turned, or scaled during a size change) takes its
// colour once: the texture already holds it, the vertices only fade it. On
// both back ends.
TEST_F(RenderTest, TurnedTextKeepsItsColourAndFade) {
    for (bool sdl : {false, true}) {
        SCOPED_TRACE(sdl ? "SDL's software renderer" : "compositor");
        open(200, 200, sdl);
        engine::DrawList list;
        engine::DrawCommand t;
        t.kind = engine::DrawKind::Text;
        t.text = block("■■■■", 200, 1, 60);
        t.text.boxSize = {200, 100};
        t.text.align = engine::TextAlign::MiddleCenter;
        // Upside down: the box's top-left corner is its bottom-right on screen.
        t.quad = engine::Quad{{{200, 100}, {0, 100}, {0, 0}, {200, 0}}};
        t.color = {0.5f, 0.25f, 1, 1};
        list.add(t);
        t.quad = engine::Quad{{{200, 200}, {0, 200}, {0, 100}, {200, 100}}};
        t.color = {0.5f, 0.25f, 1, 0.5f};
        list.add(t);
        render(list);
        int full = 0, half = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                full += rendertest::rgbNear(at(x, y), 128, 64, 255, 3) ? 1 : 0;
                half += rendertest::rgbNear(at(x, y + 100), 64, 32, 128, 3) ? 1 : 0;
            }
        EXPECT_GT(full, 500);
        EXPECT_GT(half, 500);
    }
}

}  // namespace
