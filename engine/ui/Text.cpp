/*
 * Measures a label and queues it for drawing, both through style(), so the measured size and the
 * drawn size agree. style() asks fittedFontSize for the size, which with bestFit searches for one
 * that fits the rect and remembers the answer in fit_. Measuring stays in canvas units; draw alone
 * applies the transform's scale.
 */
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
    v.field("bestFit", bestFit);
    v.field("minFontSize", minFontSize);
}

TextStyle Text::styleAt(int size) const {
    TextStyle s;
    s.fontSize = static_cast<float>(size);
    s.style = fontStyle;
    s.language = language >= 0 ? language : defaultLanguage_;
    s.lineSpacing = lineSpacing;
    return s;
}

TextStyle Text::style() const {
    return styleAt(fittedFontSize());
}

// The caller must have checked that a measurer is installed, as the pointer is used unchecked.
// Wrapped text is judged by height alone, unwrapped text by width alone.
bool Text::fitsAt(int size) const {
    TextMeasurer* m = TextMeasurer::current();
    const Vector2 box = transform().size();
    if (wrap) {
        TextBlock b{text, styleAt(size), alignment, true, box};
        return m->preferredSize(b).y <= box.y;
    }
    TextBlock b{text, styleAt(size), alignment, false, {0, 0}};
    return m->preferredSize(b).x <= box.x;
}

int Text::fittedFontSize() const {
    if (!bestFit || text.empty() || !TextMeasurer::current() || minFontSize >= fontSize)
        return fontSize;
    const Vector2 box = transform().size();
    // The resolved language goes into the cache key, so a new default language causes a fresh fit
    // even though the field stays at -1.
    const int lang = language >= 0 ? language : defaultLanguage_;
    const void* measurer = TextMeasurer::current();
    if (fit_.measurer == measurer && fit_.text == text && fit_.fontSize == fontSize &&
        fit_.minFontSize == minFontSize && fit_.language == lang && fit_.wrap == wrap &&
        fit_.width == box.x && fit_.height == box.y)
        return fit_.fitted;
    // The largest size that fits: sizes are few, a binary search over them
    // measures a handful of times.
    int fitted = fontSize;
    if (!fitsAt(fontSize)) {
        int lo = minFontSize, hi = fontSize - 1;
        // Kept when no size fits, so the text may still overflow at minFontSize.
        fitted = minFontSize;
        // Relies on smaller sizes fitting whenever a larger one does. For 16 to 32 with 20 the
        // largest fit, 32 fails first, then 23 fails, 19 fits, 21 fails and 20 fits.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fitsAt(mid)) {
                fitted = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    fit_ = {measurer, text, fontSize, minFontSize, lang, wrap, box.x, box.y, fitted};
    return fitted;
}

float Text::preferredWidth() const {
    TextMeasurer* m = TextMeasurer::current();
    if (!m || text.empty())
        return 0;
    // Wrapping is off, so this is the width of the unwrapped text; with bestFit the current rect
    // still matters through the size in style().
    TextBlock b{text, style(), alignment, false, {0, 0}};
    return m->preferredSize(b).x;
}

float Text::preferredHeight() const {
    TextMeasurer* m = TextMeasurer::current();
    if (!m || text.empty())
        return 0;
    // Wrapped height depends on the current width, so set the width before asking.
    TextBlock b{text, style(), alignment, wrap, transform().size()};
    return m->preferredSize(b).y;
}

std::vector<float> Text::advances(std::string_view utf8) const {
    TextMeasurer* m = TextMeasurer::current();
    if (!m)
        return {};
    // The size is the one fitted to this label's own text, not to the string passed in.
    return m->advances(style(), utf8);
}

void Text::draw(const DrawContext& context, float alpha) const {
    if (text.empty())
        return;
    Color c = finalColor(alpha);
    // Checked before appendText, so an invisible label adds no command to the list.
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
    // Font size follows the vertical scale, while the box takes each axis's own: at scale 2, size
    // 16 in a 100 by 40 box becomes 32 in 200 by 80.
    cmd.text.style.fontSize = static_cast<float>(cmd.text.style.fontSize) * sy;
    cmd.text.align = alignment;
    cmd.text.wrap = wrap;
    cmd.text.boxSize = {r.width * sx, r.height * sy};
}

}  // namespace engine
