/*
 * Maps a language index to the fixed order of four faces tried for a code point.
 */
#include "engine/text/FallbackChain.h"

namespace engine {

namespace {
constexpr int kCN = 0, kTW = 2, kKR = 5, kJP = 9;
}  // namespace

FontFace FallbackChain::cjkFace(int language) {
    switch (language) {
        case kTW:
            return FontFace::CjkTC;
        case kKR:
            return FontFace::CjkKR;
        case kJP:
            return FontFace::CjkJP;
        default:
            return FontFace::CjkSC;
    }
}

FallbackChain::Faces FallbackChain::forLanguage(int language) {
    const FontFace cjk = cjkFace(language);
    // Index 0 needs its own test: cjkFace() gives it the same simplified face as English, so the
    // face alone cannot tell which order applies.
    if (language == kCN || language == kTW || language == kKR || language == kJP) {
        return {cjk, FontFace::Latin, FontFace::Thai, FontFace::Emoji};
    }
    return {FontFace::Latin, FontFace::Thai, cjk, FontFace::Emoji};
}

}  // namespace engine
