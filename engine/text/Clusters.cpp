/*
 * Finds where clusters start and end and answers caret queries in byte offsets. extent() alone
 * decides how long a cluster is; next(), previous() and floor() reach it through forEachCluster(),
 * which decodes the whole text and walks it from the first byte. Starting there keeps flags paired
 * correctly, since a regional indicator in the middle of a row cannot tell by itself which half it
 * is. Each query therefore costs time linear in the text.
 */
#include "engine/text/Clusters.h"

#include "engine/text/CharClass.h"

namespace engine::clusters {

// The base is taken whatever it is, so a text that opens with a stray mark still advances by one.
// Four regional indicators in a row give two clusters of two.
std::size_t extent(const std::vector<utf8::CodePoint>& codePoints, std::size_t first) {
    const std::size_t n = codePoints.size();
    const char32_t base = codePoints[first].value;
    std::size_t j = first + 1;
    if (base == U'\r') {
        if (j < n && codePoints[j].value == U'\n')
            ++j;
        return j - first;
    }
    if (base == U'\n' || base == 0x2028)
        return 1;
    // Marks, selectors and joined pictographs stay with their base; a flag
    // is a pair of regional indicators.
    if (charclass::isRegionalIndicator(base) && j < n &&
        charclass::isRegionalIndicator(codePoints[j].value))
        ++j;
    while (j < n && charclass::extendsCluster(codePoints[j].value)) {
        const char32_t cp = codePoints[j].value;
        ++j;
        // A joiner takes the next code point unchecked, then the loop goes on. U+1F468 U+200D
        // U+1F469 moves j from 1 to 2 to 3, one cluster of three.
        if (charclass::isZeroWidthJoiner(cp) && j < n)
            ++j;  // the joined pictograph
    }
    return j - first;
}

namespace {

// Calls `visit(begin, end)` for each cluster in byte offsets, stopping when
// it returns false.
template <class F>
void forEachCluster(std::string_view text, F visit) {
    std::vector<utf8::CodePoint> cps;
    utf8::decode(text, cps);
    for (std::size_t i = 0; i < cps.size();) {
        const std::size_t j = i + extent(cps, i);
        // The last cluster has no following code point to give its end, so the text's size does.
        const std::size_t end = j < cps.size() ? cps[j].offset : text.size();
        if (!visit(static_cast<std::size_t>(cps[i].offset), end))
            return;
        i = j;
    }
}

}  // namespace

std::size_t next(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    std::size_t result = text.size();
    forEachCluster(text, [&](std::size_t, std::size_t end) {
        // Strictly greater, so an offset already on a boundary moves on. With "e", U+0301 and "x"
        // the clusters are bytes 0-3 and 3-4: next(1) is 3 and next(3) is 4.
        if (end > offset) {
            result = end;
            return false;
        }
        return true;
    });
    return result;
}

std::size_t previous(std::string_view text, std::size_t offset) {
    if (offset > text.size())
        offset = text.size();
    std::size_t result = 0;
    forEachCluster(text, [&](std::size_t begin, std::size_t) {
        // Keeps the last start strictly before the offset: in the same text previous(4) is 3, and
        // previous(3) is 0.
        if (begin >= offset)
            return false;
        result = begin;
        return true;
    });
    return result;
}

std::size_t floor(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    std::size_t result = 0;
    forEachCluster(text, [&](std::size_t begin, std::size_t end) {
        if (end > offset) {
            result = begin;
            return false;
        }
        return true;
    });
    return result;
}

}  // namespace engine::clusters
