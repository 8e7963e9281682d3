/*
 * Classifies single code points for text layout: which ones stay attached to the character before
 * them, which belong to scripts or emoji, and where a line may not break. The functions are
 * stateless and look at one code point at a time, so rules that depend on neighbours, such as
 * pairing flag letters, are up to the caller. The classes overlap, so the order in which a caller
 * asks matters.
 */
#include "engine/text/CharClass.h"

namespace engine::charclass {

namespace {

// Both ends are included.
bool in(char32_t cp, char32_t lo, char32_t hi) {
    return cp >= lo && cp <= hi;
}

}  // namespace

bool isZeroWidthJoiner(char32_t cp) {
    return cp == 0x200D;
}

// A flag is a pair of these, J and P for Japan. They are not in extendsCluster, so that test alone
// does not hold a pair together.
bool isRegionalIndicator(char32_t cp) {
    return in(cp, 0x1F1E6, 0x1F1FF);
}

// True for code points that belong to the preceding one, such as U+0301 after e. The joiner itself
// is covered, but the emoji following it is not.
bool extendsCluster(char32_t cp) {
    return in(cp, 0x0300, 0x036F) ||  // combining diacritical marks (Vietnamese)
           in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) || in(cp, 0x20D0, 0x20FF) ||
           in(cp, 0xFE20, 0xFE2F) ||  // combining marks (keycap U+20E3 included)
           cp == 0x0E31 || in(cp, 0x0E34, 0x0E3A) || in(cp, 0x0E47, 0x0E4E) ||  // Thai marks
           cp == 0x200D || cp == 0x200C ||                                      // ZWJ, ZWNJ
           in(cp, 0xFE00, 0xFE0F) || in(cp, 0xE0100, 0xE01EF) ||  // variation selectors
           in(cp, 0x1F3FB, 0x1F3FF) ||                            // skin tones
           in(cp, 0xE0020, 0xE007F) ||                            // emoji tags
           in(cp, 0x3099, 0x309A);                                // kana voicing marks
}

// Works by range, not by character: everything from U+2600 to U+27BF counts, the check mark U+2713
// included. Skin tones pass both this test and extendsCluster.
bool isEmojiPresentation(char32_t cp) {
    return in(cp, 0x1F300, 0x1F5FF) || in(cp, 0x1F600, 0x1F64F) || in(cp, 0x1F680, 0x1F6FF) ||
           in(cp, 0x1F900, 0x1F9FF) || in(cp, 0x1FA70, 0x1FAFF) || in(cp, 0x1F1E6, 0x1F1FF) ||
           in(cp, 0x1F000, 0x1F02F) || in(cp, 0x1F0A0, 0x1F0FF) || in(cp, 0x1F18E, 0x1F19A) ||
           in(cp, 0x2600, 0x27BF) || in(cp, 0x2B50, 0x2B55) || in(cp, 0x231A, 0x231B) ||
           in(cp, 0x23E9, 0x23FA) || cp == 0x2B1B || cp == 0x2B1C;
}

// Covers the whole Thai block, so the marks listed in extendsCluster pass here too, as do Thai
// digits.
bool isThai(char32_t cp) {
    return in(cp, 0x0E00, 0x0E7F);
}

// Wider than ideographs: kana, full-width forms, CJK punctuation and emoji count as well. Hangul
// syllables and half-width katakana do not.
bool isIdeographic(char32_t cp) {
    return in(cp, 0x2E80, 0x2FFF) ||  // radicals
           in(cp, 0x3000, 0x303F) ||  // CJK symbols and punctuation
           in(cp, 0x3040, 0x30FF) ||  // hiragana, katakana
           in(cp, 0x3100, 0x31FF) || in(cp, 0x3400, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) ||
           in(cp, 0xF900, 0xFAFF) || in(cp, 0xFF00, 0xFF60) ||  // compatibility, full-width
           in(cp, 0xFFE0, 0xFFE6) || in(cp, 0x20000, 0x3FFFF) || isEmojiPresentation(cp);
}

// Characters that must not start a line: closing punctuation, small kana and marks that lean on
// the text before them. ASCII forms are listed too, so the sign in "50%" stays with its number.
bool noBreakBefore(char32_t cp) {
    switch (cp) {
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'：':
        case U'；':
        case U'！':
        case U'？':
        case U'）':
        case U'」':
        case U'』':
        case U'】':
        case U'〕':
        case U'〉':
        case U'》':
        case U'］':
        case U'｝':
        case U'ー':
        case U'…':
        case U'‥':
        case U'・':
        case U'ぁ':
        case U'ぃ':
        case U'ぅ':
        case U'ぇ':
        case U'ぉ':
        case U'っ':
        case U'ゃ':
        case U'ゅ':
        case U'ょ':
        case U'ァ':
        case U'ィ':
        case U'ゥ':
        case U'ェ':
        case U'ォ':
        case U'ッ':
        case U'ャ':
        case U'ュ':
        case U'ョ':
        case U'々':
        case U'〜':
        case U'’':
        case U'”':
        case U'!':
        case U'?':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U')':
        case U']':
        case U'}':
        case U'%':
            return true;
        default:
            return false;
    }
}

// The counterpart for line ends: an opening bracket or quote must not be left behind by the text
// it opens.
bool noBreakAfter(char32_t cp) {
    switch (cp) {
        case U'（':
        case U'「':
        case U'『':
        case U'【':
        case U'〔':
        case U'〈':
        case U'《':
        case U'［':
        case U'｛':
        case U'‘':
        case U'“':
        case U'(':
        case U'[':
        case U'{':
            return true;
        default:
            return false;
    }
}

// The ideographic space U+3000 also passes isIdeographic. The no-break space U+00A0 and line feeds
// are not spaces here.
bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

}  // namespace engine::charclass
