#pragma once

// A text label: UTF-8 text laid out in the object's rect with a font size
// (in canvas units), style, colour, alignment and wrapping. The font and its
// fallback chain come from the text back end, chosen by `language` (the
// interface language index; -1 follows Text::defaultLanguage(), which the
// game sets when the player changes language).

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

    static int defaultLanguage() { return defaultLanguage_; }
    static void setDefaultLanguage(int language) { defaultLanguage_ = language; }

    // The style in canvas units (font size unscaled).
    TextStyle style() const;
    // The width and height the text wants in canvas units (through the
    // installed TextMeasurer; 0 when none is installed).
    float preferredWidth() const;
    float preferredHeight() const;
    // Advances of each code point in canvas units.
    std::vector<float> advances(std::string_view utf8) const;

    void draw(const DrawContext& context, float alpha) const override;
    void visitFields(FieldVisitor& v) override;

private:
    static inline int defaultLanguage_ = 1;
};

}  // namespace engine
