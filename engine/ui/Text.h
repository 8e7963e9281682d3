#pragma once

// A text label: UTF-8 text laid out in the object's rect with a font size
// (in canvas units), style, colour, alignment and wrapping. The font and its
// fallback chain come from the text back end, chosen by `language` (the
// interface language index; -1 follows Text::defaultLanguage(), which the
// game sets when the player changes language).
//
// With `bestFit` set, a text too large for its box is drawn (and measured)
// at the largest whole font size down to `minFontSize` that fits: its width
// for a single line, its height when wrapped. A word that has no shorter
// translation still fits its button this way.

#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    int language = -1;
    bool bestFit = false;
    int minFontSize = 16;

    static int defaultLanguage() { return defaultLanguage_; }
    static void setDefaultLanguage(int language) { defaultLanguage_ = language; }

    // The style in canvas units (font size unscaled; fitted with bestFit).
    TextStyle style() const;
    // The font size drawn: fontSize, or with bestFit the fitted size.
    int fittedFontSize() const;
    // The width and height the text wants in canvas units (through the
    // installed TextMeasurer; 0 when none is installed).
    float preferredWidth() const;
    float preferredHeight() const;
    // Advances of each code point in canvas units.
    std::vector<float> advances(std::string_view utf8) const;

    void draw(const DrawContext& context, float alpha) const override;
    void visitFields(FieldVisitor& v) override;

private:
    TextStyle styleAt(int size) const;
    bool fitsAt(int size) const;

    static inline int defaultLanguage_ = 1;
    // The last fitted size and what it was fitted for.
    struct FitCache {
        const void* measurer = nullptr;
        std::string text;
        int fontSize = 0;
        int minFontSize = 0;
        int language = 0;
        bool wrap = false;
        float width = -1;
        float height = -1;
        int fitted = 0;
    };
    mutable FitCache fit_;
};

}  // namespace engine
