#include "engine/ui/Text.h"

#include <array>
#include <cmath>

#include "engine/render/TextMeasurer.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 4> kStyleNames{"Normal", "Bold", "Italic", "BoldItalic"};
constexpr std::array<std::string_view, 9> kAlignNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

void Text::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("text", text);
    v.field("fontSize", fontSize);
    v.field("fontStyle", fontStyle, kStyleNames);
    v.field("alignment", alignment, kAlignNames);
    v.field("wrap", wrap);
    v.field("lineSpacing", lineSpacing);
    v.field("language", language);
}

TextStyle Text::style() const {
    TextStyle s;
    s.fontSize = static_cast<float>(fontSize);
    s.style = fontStyle;
    s.language = language >= 0 ? language : defaultLanguage_;
    s.lineSpacing = lineSpacing;
    return s;
}

float Text::preferredWidth() const {
    TextMeasurer* m = TextMeasurer::current();
    if (!m || text.empty())
        return 0;
    TextBlock b{text, style(), alignment, false, {0, 0}};
    return m->preferredSize(b).x;
}

float Text::preferredHeight() const {
    TextMeasurer* m = TextMeasurer::current();
    if (!m || text.empty())
        return 0;
    TextBlock b{text, style(), alignment, wrap, transform().size()};
    return m->preferredSize(b).y;
}

std::vector<float> Text::advances(std::string_view utf8) const {
    TextMeasurer* m = TextMeasurer::current();
    if (!m)
        return {};
    return m->advances(style(), utf8);
}

void Text::draw(const DrawContext& context, float alpha) const {
    if (text.empty())
        return;
    Color c = finalColor(alpha);
    if (c.a <= 0)
        return;
    const RectTransform& t = transform();
    Affine2 m = t.localToWorldMatrix();
    Vector2 scale = m.axisScale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    Rect r = t.rect();
    DrawCommand& cmd = context.list->appendText();
    cmd.quad = context.quad(m, r);
    cmd.color = c;
    cmd.text.text.assign(text);  // into last frame's buffer: no allocation
    cmd.text.style = style();
    cmd.text.style.fontSize = static_cast<float>(fontSize) * sy;
    cmd.text.align = alignment;
    cmd.text.wrap = wrap;
    cmd.text.boxSize = {r.width * sx, r.height * sy};
}

}  // namespace engine
