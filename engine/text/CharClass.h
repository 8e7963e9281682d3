#pragma once

// The few Unicode properties the text path needs, as code-point ranges: which
// code points belong to the cluster of the one before them (so they are drawn
// by the same font in the same run), which ones want the colour emoji font,
// and how a code point takes part in line breaking.

namespace engine::charclass {

// Combining marks, Thai vowel and tone marks, ZWJ, variation selectors, skin
// tone modifiers, emoji tags and the keycap mark: never the start of a run.
bool extendsCluster(char32_t cp);
bool isZeroWidthJoiner(char32_t cp);
bool isRegionalIndicator(char32_t cp);
// Pictographs drawn as emoji by default (no variation selector needed).
bool isEmojiPresentation(char32_t cp);
bool isThai(char32_t cp);
// Han ideographs, kana, CJK symbols and full-width forms: a line may break
// between two of them.
bool isIdeographic(char32_t cp);
// Closing punctuation and small kana that must not start a line.
bool noBreakBefore(char32_t cp);
// Opening brackets and quotes that must not end a line.
bool noBreakAfter(char32_t cp);
bool isSpace(char32_t cp);

}  // namespace engine::charclass
