#include "game/core/Tool.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

namespace glintora {
namespace {

// ---- Text measuring ------------------------------------------------------------

// Float sums of advances that are meant to land on a whole unit may miss it
// by rounding noise; within this much they count as landing on it.
constexpr double kWidthTolerance = 1.0 / 1024;

// The width of `utf8` in the label's units, unrounded.
double TextWidth(const engine::Text& text, std::string_view utf8) {
    double sum = 0;
    for (float advance : text.advances(utf8))
        sum += advance;
    return sum;
}

int WholeUnits(double width) {
    const double units = std::ceil(width - kWidthTolerance);
    if (units <= 0)
        return 0;
    return units >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(units);
}

// The longest prefix of `utf8` within `width` units. The whole text is
// measured at once so that each advance is the one it has in the full text
// (kerning and shaping depend on the neighbours).
std::string FittingPrefix(const engine::Text& text, std::string_view utf8, double width) {
    if (utf8.empty())
        return {};
    const std::vector<float> advances = text.advances(utf8);
    std::vector<engine::utf8::CodePoint> codePoints;
    engine::utf8::decode(utf8, codePoints);
    double sum = 0;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        // A measurer that reports fewer advances than code points gives the
        // rest no width.
        sum += i < advances.size() ? advances[i] : 0.0f;
        if (sum > width + kWidthTolerance)
            return std::string(utf8.substr(0, codePoints[i].offset));
    }
    return std::string(utf8);
}

}  // namespace

// ---- Text measuring ------------------------------------------------------------

int Tool::GetTextLeng(const engine::Text& text, std::string_view str) {
    return WholeUnits(TextWidth(text, str.empty() ? std::string_view(text.text) : str));
}

std::string Tool::StripLength(const engine::Text& text, int width) {
    return FittingPrefix(text, text.text, width);
}

std::string Tool::StringEllipsis(const engine::Text& text, int maxWidth, std::string_view suffix) {
    if (GetTextLeng(text) <= maxWidth)
        return text.text;
    // An empty suffix takes no room (GetTextLeng would measure the label's
    // own text for it).
    const int suffixWidth = suffix.empty() ? 0 : GetTextLeng(text, suffix);
    std::string result =
        FittingPrefix(text, text.text, static_cast<double>(maxWidth) - suffixWidth);
    result += suffix;
    return result;
}

}  // namespace glintora
