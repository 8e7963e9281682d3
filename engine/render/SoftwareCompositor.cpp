#include "engine/render/SoftwareCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Blending and turned sprites' texels, the bulk of a frame, take eight
// pixels a step on x86 processors that have AVX2, chosen when the program
// starts (the build targets plain x86-64).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GLINTORA_X86_AVX2 1
#include <immintrin.h>
#endif

namespace engine {

namespace {

// Tiles are wide and short: a row of a tile is a run long enough to stream,
// and 1080 x 1920 gives about 270 of them to share out.
constexpr int kTileWidth = 128;
constexpr int kTileHeight = 64;
constexpr std::int64_t kSub = 16;  // sub-pixel steps of the triangle rasteriser
constexpr float kFar = 1e6f;       // vertices beyond this many pixels are dropped

// x / 255 rounded, for x up to 255 * 255 (also on two 16-bit lanes at once).
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Premultiplied "over": s + d * (255 - alpha(s)) / 255, two channels a lane.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + rb + ag;
}

// Between two premultiplied pixels by w / 256, two channels a lane (each
// lane's sum stays under 16 bits). Truncating both colour and alpha keeps
// colour at most alpha. Only the build without SSE2 uses it.
[[maybe_unused]] inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8;
    const std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

#if defined(GLINTORA_X86_AVX2)
const bool kHasAvx2 = [] {
    // Asked once at start-up (the processor's features are read first: this
    // may run before the runtime library's own start-up code).
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
// Tests turn the eight-at-a-time kernels off to compare them with the rest.
std::atomic<bool> gWideKernels{kHasAvx2};
inline bool wide() {
    return gWideKernels.load(std::memory_order_relaxed);
}

// (a * ia + b * wb) / 256 truncated on 16-bit lanes, where ia + wb = 256.
__attribute__((target("avx2"), always_inline)) inline __m256i lerp16(__m256i a, __m256i b,
                                                                     __m256i ia, __m256i wb) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, ia), _mm256_mullo_epi16(b, wb)),
                             8);
}

// Eight texels of a row at base + idx (0..15) from two loads put in place
// by permutes: gathers cost more than that on some processors.
__attribute__((target("avx2"), always_inline)) inline __m256i pickTexels(const int* row, int base,
                                                                         __m256i idx,
                                                                         __m256i high) {
    const __m256i lo = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base)), idx);
    const __m256i hi = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 8)), idx);
    return _mm256_blendv_epi8(lo, hi, high);
}

// bilinearRow eight samples at a time, for processors with AVX2: the four
// texels of each fetched, then the same 16-bit products, sums and shifts
// as one at a time, so the same pixels. Returns how many samples it made:
// a multiple of eight. Columns never decrease along the row and lie
// within `width`.
__attribute__((target("avx2"))) int bilinearRowAvx2(const std::uint32_t* row0,
                                                    const std::uint32_t* row1, int width,
                                                    const int* col0, const int* col1,
                                                    const std::uint32_t* colW, std::uint32_t wy,
                                                    std::uint32_t* out, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wv = _mm256_set1_epi16(static_cast<short>(wy));
    const __m256i iwv = _mm256_set1_epi16(static_cast<short>(256 - wy));
    const __m256i c256 = _mm256_set1_epi16(256);
    const auto* r0 = reinterpret_cast<const int*>(row0);
    const auto* r1 = reinterpret_cast<const int*>(row1);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        // Both columns of all eight samples within 16 of the first one
        // (any ratio up to about two), and the two loads from there within
        // the row: texels by permutes; else one by one.
        const int base = col0[k];
        __m256i a0, a1, b0, b1;
        if (col1[k + 7] - base < 16 && base + 16 <= width) {
            const __m256i first = _mm256_set1_epi32(base), seven = _mm256_set1_epi32(7);
            const __m256i ia = _mm256_sub_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(col0 + k)), first);
            const __m256i ib = _mm256_sub_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(col1 + k)), first);
            const __m256i ha = _mm256_cmpgt_epi32(ia, seven), hb = _mm256_cmpgt_epi32(ib, seven);
            a0 = pickTexels(r0, base, ia, ha), a1 = pickTexels(r1, base, ia, ha);
            b0 = pickTexels(r0, base, ib, hb), b1 = pickTexels(r1, base, ib, hb);
        } else {
            const int* a = col0 + k;
            const int* b = col1 + k;
            a0 = _mm256_setr_epi32(r0[a[0]], r0[a[1]], r0[a[2]], r0[a[3]], r0[a[4]], r0[a[5]],
                                   r0[a[6]], r0[a[7]]);
            a1 = _mm256_setr_epi32(r1[a[0]], r1[a[1]], r1[a[2]], r1[a[3]], r1[a[4]], r1[a[5]],
                                   r1[a[6]], r1[a[7]]);
            b0 = _mm256_setr_epi32(r0[b[0]], r0[b[1]], r0[b[2]], r0[b[3]], r0[b[4]], r0[b[5]],
                                   r0[b[6]], r0[b[7]]);
            b1 = _mm256_setr_epi32(r1[b[0]], r1[b[1]], r1[b[2]], r1[b[3]], r1[b[4]], r1[b[5]],
                                   r1[b[6]], r1[b[7]]);
        }
        // Each sample's column weight in its four 16-bit lanes, laid out as
        // unpacking lays out the pixels (within each 128-bit half).
        __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colW + k));
        w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
        const __m256i wLo = _mm256_unpacklo_epi32(w, w), wHi = _mm256_unpackhi_epi32(w, w);
        const __m256i iwLo = _mm256_sub_epi16(c256, wLo), iwHi = _mm256_sub_epi16(c256, wHi);
        const __m256i aLo =
            lerp16(_mm256_unpacklo_epi8(a0, zero), _mm256_unpacklo_epi8(a1, zero), iwv, wv);
        const __m256i aHi =
            lerp16(_mm256_unpackhi_epi8(a0, zero), _mm256_unpackhi_epi8(a1, zero), iwv, wv);
        const __m256i bLo =
            lerp16(_mm256_unpacklo_epi8(b0, zero), _mm256_unpacklo_epi8(b1, zero), iwv, wv);
        const __m256i bHi =
            lerp16(_mm256_unpackhi_epi8(b0, zero), _mm256_unpackhi_epi8(b1, zero), iwv, wv);
        const __m256i pLo = lerp16(aLo, bLo, iwLo, wLo);
        const __m256i pHi = lerp16(aHi, bHi, iwHi, wHi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(pLo, pHi));
    }
    return k;
}
#endif

// A row of bilinear samples: per column, the two source rows mixed by wy,
// then the two columns by the column's weight (all in 256ths, truncated at
// each step the same way with or without SSE2 or AVX2).
void bilinearRow(const std::uint32_t* row0, const std::uint32_t* row1, [[maybe_unused]] int width,
                 const int* col0, const int* col1, const std::uint32_t* colW, std::uint32_t wy,
                 std::uint32_t* out, int n) {
    int k = 0;
#if defined(GLINTORA_X86_AVX2)
    if (wide())
        k = bilinearRowAvx2(row0, row1, width, col0, col1, colW, wy, out, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wv = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i iwv = _mm_set1_epi16(static_cast<short>(256 - wy));
    for (; k < n; ++k) {
        const int a = col0[k], b = col1[k];
        const __m128i v = _mm_set_epi32(static_cast<int>(row1[b]), static_cast<int>(row1[a]),
                                        static_cast<int>(row0[b]), static_cast<int>(row0[a]));
        const __m128i top = _mm_unpacklo_epi8(v, zero);     // row0: column a, column b
        const __m128i bottom = _mm_unpackhi_epi8(v, zero);  // row1: column a, column b
        const __m128i mixed = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(top, iwv), _mm_mullo_epi16(bottom, wv)), 8);
        const __m128i wx = _mm_set1_epi16(static_cast<short>(colW[k]));
        const __m128i iwx = _mm_set1_epi16(static_cast<short>(256 - colW[k]));
        const __m128i right = _mm_srli_si128(mixed, 8);
        const __m128i p = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(mixed, iwx), _mm_mullo_epi16(right, wx)), 8);
        out[k] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, zero)));
    }
#else
    for (; k < n; ++k) {
        const std::uint32_t left = lerpPixel(row0[col0[k]], row1[col0[k]], wy);
        const std::uint32_t right = lerpPixel(row0[col1[k]], row1[col1[k]], wy);
        out[k] = lerpPixel(left, right, colW[k]);
    }
#endif
}

// A premultiplied pixel times per-channel factors (0..255).
struct Factors {
    std::uint32_t a, r, g, b;
    bool identity() const { return a == 255 && r == 255 && g == 255 && b == 255; }
};

// Straight colour modulation of a premultiplied pixel: the colour channels
// take the colour times the alpha factor, alpha the alpha factor.
Factors modFactors(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    return {a, div255(((argb >> 16) & 0xFF) * a), div255(((argb >> 8) & 0xFF) * a),
            div255((argb & 0xFF) * a)};
}

inline std::uint32_t scale(std::uint32_t p, const Factors& f) {
    return (div255((p >> 24) * f.a) << 24) | (div255(((p >> 16) & 0xFF) * f.r) << 16) |
           (div255(((p >> 8) & 0xFF) * f.g) << 8) | div255((p & 0xFF) * f.b);
}

// scale() over a run, four pixels at a time where the machine has SSE2 (the
// same rounding: each channel times its factor, divided by 255 rounded).
// `out` may be `s`.
void scaleRun(const std::uint32_t* s, std::uint32_t* out, int n, const Factors& f) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    // One pixel's factors in the byte order of a pixel (b, g, r, a), twice.
    const __m128i factors =
        _mm_set_epi16(static_cast<short>(f.a), static_cast<short>(f.r), static_cast<short>(f.g),
                      static_cast<short>(f.b), static_cast<short>(f.a), static_cast<short>(f.r),
                      static_cast<short>(f.g), static_cast<short>(f.b));
    for (; x + 4 <= n; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), factors), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), factors), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x)
        out[x] = scale(s[x], f);
}

inline void blendPixel(std::uint32_t& d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 255) {
        d = s;
    } else if (a != 0) {
        d = over(s, d);
    }
}

#if defined(GLINTORA_X86_AVX2)
// blendRun's SSE2 steps eight pixels at a time, for processors with AVX2
// (the same integer arithmetic, so the same pixels). Returns how many
// pixels it blended: a multiple of eight.
__attribute__((target("avx2"))) int blendRunAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i alpha = _mm256_and_si256(sp, alphaMask);
        if (_mm256_testz_si256(sp, alphaMask))
            continue;  // wholly clear
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sp);
            continue;
        }
        // Unpacking works within each 128-bit half, the same way for the
        // pixels and their alphas, and packing puts them back in order.
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        __m256i a = _mm256_srli_epi32(sp, 24);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i ia = _mm256_sub_epi16(c255, a);
        const __m256i iaLo = _mm256_unpacklo_epi32(ia, ia), iaHi = _mm256_unpackhi_epi32(ia, ia);
        __m256i lo =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), iaLo), c128);
        __m256i hi =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), iaHi), c128);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        const __m256i out = _mm256_add_epi8(_mm256_packus_epi16(lo, hi), sp);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    return x;
}

#endif

// A run of premultiplied pixels blended over `d`: eight or four at a time
// where the machine has AVX2 or SSE2 (runs wholly clear are skipped, wholly
// opaque ones stored), the rest one by one with the same rounding.
void blendRun(std::uint32_t* d, const std::uint32_t* s, int n) {
    int x = 0;
#if defined(GLINTORA_X86_AVX2)
    if (wide())
        x = blendRunAvx2(d, s, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    for (; x + 4 <= n; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i alpha = _mm_and_si128(sp, alphaMask);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (clear == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        __m128i a = _mm_srli_epi32(sp, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i ia = _mm_sub_epi16(c255, a);
        const __m128i iaLo = _mm_unpacklo_epi32(ia, ia), iaHi = _mm_unpackhi_epi32(ia, ia);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), iaLo), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), iaHi), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        const __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), sp);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
#endif
    for (; x < n; ++x)
        blendPixel(d[x], s[x]);
}

// One premultiplied colour blended over a run of pixels.
void blendSolid(std::uint32_t* d, std::uint32_t color, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i sp = _mm_set1_epi32(static_cast<int>(color));
    const __m128i ia = _mm_set1_epi16(static_cast<short>(255 - (color >> 24)));
    for (; x + 4 <= n; x += 4) {
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), ia), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), ia), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_add_epi8(_mm_packus_epi16(lo, hi), sp));
    }
#endif
    for (; x < n; ++x)
        d[x] = over(color, d[x]);
}

// Straight colour to premultiplied in place, four pixels at a time where
// the machine has SSE2 (runs wholly opaque or wholly clear cost a compare).
// True when every pixel was opaque.
bool premultiplyRun(std::uint32_t* p, int n) {
    bool opaque = true;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c128 = _mm_set1_epi16(128);
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        const __m128i alpha = _mm_and_si128(v, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF)
            continue;
        opaque = false;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), zero);
            continue;
        }
        // Each pixel's alpha in all four of its 16-bit lanes; the alpha lane
        // is put back unchanged afterwards.
        __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
        const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
        lo = _mm_add_epi16(_mm_mullo_epi16(lo, aLo), c128);
        hi = _mm_add_epi16(_mm_mullo_epi16(hi, aHi), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        const __m128i colour = _mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_or_si128(colour, alpha));
    }
#endif
    for (; x < n; ++x) {
        const std::uint32_t v = p[x], a = v >> 24;
        if (a == 255)
            continue;
        opaque = false;
        p[x] = (a << 24) | (div255(((v >> 16) & 0xFF) * a) << 16) |
               (div255(((v >> 8) & 0xFF) * a) << 8) | div255((v & 0xFF) * a);
    }
    return opaque;
}

std::uint32_t packArgb(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

std::uint32_t premultiplied(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (div255(std::uint32_t{c.r} * c.a) << 16) |
           (div255(std::uint32_t{c.g} * c.a) << 8) | div255(std::uint32_t{c.b} * c.a);
}

inline SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0)
        return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return !empty(outer) && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

std::uint64_t pixelCount(const SDL_Rect& r) {
    return static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
}

// What is left of `r` outside `cover` when that is a rectangle: all of `r`
// unless `cover` takes a whole band of it (top, bottom, left or right side),
// nothing when it holds all of it. A cover in its middle leaves `r` whole.
SDL_Rect uncovered(const SDL_Rect& r, const SDL_Rect& cover) {
    const int rx1 = r.x + r.w, ry1 = r.y + r.h;
    const int cx1 = cover.x + cover.w, cy1 = cover.y + cover.h;
    if (cover.x <= r.x && cx1 >= rx1) {  // spans its width
        if (cover.y <= r.y && cy1 > r.y)
            return cy1 >= ry1 ? SDL_Rect{r.x, r.y, 0, 0} : SDL_Rect{r.x, cy1, r.w, ry1 - cy1};
        if (cover.y < ry1 && cy1 >= ry1)
            return {r.x, r.y, r.w, cover.y - r.y};
    }
    if (cover.y <= r.y && cy1 >= ry1) {  // spans its height
        if (cover.x <= r.x && cx1 > r.x)
            return {cx1, r.y, rx1 - cx1, r.h};
        if (cover.x < rx1 && cx1 >= rx1)
            return {r.x, r.y, cover.x - r.x, r.h};
    }
    return r;
}

// SDL's software renderer places a float rect by truncating its corner and
// its size separately; doing the same keeps edges on the same pixels.
SDL_Rect truncated(const SDL_FRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
            static_cast<int>(r.h)};
}

// The edge function of a -> b at p (twice the signed area), exact in fixed point.
inline std::int64_t edge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
                         std::int64_t px, std::int64_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Which of two triangles sharing an edge owns the pixels exactly on it: the
// one that walks it this way, so a seam is drawn once.
inline bool ownsEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    return by < ay || (by == ay && bx > ax);
}

// A value affine across a triangle: at the first pixel centre of the area
// drawn, and its step per pixel each way.
struct Linear {
    float at = 0, dx = 0, dy = 0;
};

#if defined(GLINTORA_X86_AVX2)
// nearestTexels' SSE2 steps eight pixels at a time, for
// processors with AVX2 (the same float operations, so the same texels).
// Returns how many texels it fetched: a multiple of eight.
__attribute__((target("avx2"))) int nearestTexelsAvx2(const std::uint8_t* base, int pitch, float fw,
                                                      float fh, const Linear& lu, const Linear& lv,
                                                      float uRow, float vRow, int k,
                                                      std::uint32_t* out, int n) {
    const __m256 uAt = _mm256_set1_ps(lu.at), uDx = _mm256_set1_ps(lu.dx),
                 uY = _mm256_set1_ps(uRow);
    const __m256 vAt = _mm256_set1_ps(lv.at), vDx = _mm256_set1_ps(lv.dx),
                 vY = _mm256_set1_ps(vRow);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 wv = _mm256_set1_ps(fw), hv = _mm256_set1_ps(fh);
    const __m256 wMax = _mm256_set1_ps(fw - 1), hMax = _mm256_set1_ps(fh - 1);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i rowBytes = _mm256_set1_epi32(pitch);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 fx = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(k + i), steps));
        const __m256 u = _mm256_add_ps(_mm256_add_ps(uAt, _mm256_mul_ps(uDx, fx)), uY);
        const __m256 v = _mm256_add_ps(_mm256_add_ps(vAt, _mm256_mul_ps(vDx, fx)), vY);
        const __m256i tx =
            _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(u, wv), zero), wMax));
        const __m256i ty =
            _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(v, hv), zero), hMax));
        // Byte offsets: a texture is at most 8192 rows of 32 KiB.
        const __m256i offset =
            _mm256_add_epi32(_mm256_mullo_epi32(ty, rowBytes), _mm256_slli_epi32(tx, 2));
        // Eight plain loads: a gather costs more on some processors.
        alignas(32) std::int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
        for (int j = 0; j < 8; ++j)
            std::memcpy(out + i + j, base + at[j], sizeof *out);
    }
    return i;
}
#endif

// The nearest texels of `n` pixels of a triangle's row (`fy` rows and `k`
// columns from the area's first pixel), from texture coordinates affine
// across it. Eight or four pixels at a time where the machine has AVX2 or
// SSE2, with the same float operations in the same order as one at a time,
// so the texels picked do not depend on it.
void nearestTexels(const SoftImage& img, const Linear& lu, const Linear& lv, int k, float fy,
                   std::uint32_t* out, int n) {
    const float fw = static_cast<float>(img.width), fh = static_cast<float>(img.height);
    const auto* base = static_cast<const std::uint8_t*>(img.surface->pixels);
    const std::ptrdiff_t pitch = img.surface->pitch;
    auto texel = [&](int tx, int ty) {
        return reinterpret_cast<const std::uint32_t*>(base + ty * pitch)[tx];
    };
    // at + dx * x + dy * y adds left to right: the row's term is one value.
    const float uRow = lu.dy * fy, vRow = lv.dy * fy;
    int i = 0;
#if defined(GLINTORA_X86_AVX2)
    if (wide())
        i = nearestTexelsAvx2(base, static_cast<int>(pitch), fw, fh, lu, lv, uRow, vRow, k, out, n);
#endif
#if defined(__SSE2__)
    const __m128 uAt = _mm_set1_ps(lu.at), uDx = _mm_set1_ps(lu.dx), uY = _mm_set1_ps(uRow);
    const __m128 vAt = _mm_set1_ps(lv.at), vDx = _mm_set1_ps(lv.dx), vY = _mm_set1_ps(vRow);
    const __m128 zero = _mm_setzero_ps();
    const __m128 wv = _mm_set1_ps(fw), hv = _mm_set1_ps(fh);
    const __m128 wMax = _mm_set1_ps(fw - 1), hMax = _mm_set1_ps(fh - 1);
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    for (; i + 4 <= n; i += 4) {
        const __m128 fx = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(k + i), steps));
        const __m128 u = _mm_add_ps(_mm_add_ps(uAt, _mm_mul_ps(uDx, fx)), uY);
        const __m128 v = _mm_add_ps(_mm_add_ps(vAt, _mm_mul_ps(vDx, fx)), vY);
        alignas(16) std::int32_t tx[4], ty[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(tx),
                        _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(u, wv), zero), wMax)));
        _mm_store_si128(reinterpret_cast<__m128i*>(ty),
                        _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(v, hv), zero), hMax)));
        for (int j = 0; j < 4; ++j)
            out[i + j] = texel(tx[j], ty[j]);
    }
#endif
    for (; i < n; ++i) {
        const float fx = static_cast<float>(k + i);
        const float u = lu.at + lu.dx * fx + uRow;
        const float v = lv.at + lv.dx * fx + vRow;
        out[i] = texel(static_cast<int>(std::clamp(u * fw, 0.0f, fw - 1)),
                       static_cast<int>(std::clamp(v * fh, 0.0f, fh - 1)));
    }
}

inline std::uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
}

}  // namespace

std::shared_ptr<const SoftImage> SoftImage::adopt(SurfacePtr surface, bool linear) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        surface = toArgb(surface.get());
    if (!surface)
        return nullptr;
    auto image = std::make_shared<SoftImage>();
    image->width = surface->w;
    image->height = surface->h;
    image->linear = linear;
    bool opaque = true, uniform = true;
    for (int y = 0; y < surface->h; ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        opaque = premultiplyRun(p, surface->w) && opaque;
        if (uniform)
            uniform =
                std::all_of(p + 1, p + surface->w, [&](std::uint32_t v) { return v == p[0]; });
    }
    image->opaque = opaque;
    image->rowsUniform = uniform;
    image->surface = std::move(surface);
    return image;
}

bool SoftwareCompositor::setWideKernels(bool on) {
#if defined(GLINTORA_X86_AVX2)
    gWideKernels.store(on && kHasAvx2);
    return kHasAvx2;
#else
    (void)on;
    return false;
#endif
}

int SoftwareCompositor::defaultHelpers() {
    if (const char* env = std::getenv("GLINTORA_RENDER_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 0 && n <= 64)
            return static_cast<int>(n);
    }
    // The caller draws too; three helpers make four tiles at a time without
    // taking the whole of a shared machine.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 3);
}

SoftwareCompositor::SoftwareCompositor(SDL_Surface* target, int helpers)
    : target_(target), full_{0, 0, target->w, target->h}, clip_(full_) {
    tileColumns_ = (target->w + kTileWidth - 1) / kTileWidth;
    tileRows_ = (target->h + kTileHeight - 1) / kTileHeight;
    bandOps_.resize(static_cast<std::size_t>(tileRows_));
    for (int i = 0; i < helpers; ++i)
        helpers_.emplace_back([this] { workerLoop(); });
}

SoftwareCompositor::~SoftwareCompositor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_)
        t.join();
}

void SoftwareCompositor::setClip(const SDL_Rect* clip) {
    clip_ = clip ? intersect(*clip, full_) : full_;
}

void SoftwareCompositor::clear(SDL_Color color) {
    // Nothing drawn before a clear can show.
    ops_.clear();
    triangles_.clear();
    Op op;
    op.kind = OpKind::Fill;
    op.blend = false;
    op.bounds = op.cover = full_;
    op.color = packArgb(color);
    ops_.push_back(std::move(op));
}

void SoftwareCompositor::fillRect(const SDL_FRect& rect, SDL_Color color, bool blend) {
    if (blend && color.a == 0)
        return;
    Op op;
    op.kind = OpKind::Fill;
    op.blend = blend && color.a != 255;
    op.bounds = intersect(truncated(rect), clip_);
    if (empty(op.bounds))
        return;
    if (!op.blend)
        op.cover = op.bounds;  // a translucent fill shows what lies under it
    op.color = op.blend ? premultiplied(color) : packArgb(color);
    ops_.push_back(std::move(op));
}

void SoftwareCompositor::copy(std::shared_ptr<const SoftImage> image, const SDL_FRect& dst,
                              SDL_Color mod, bool blend) {
    if (!image || image->width <= 0 || image->height <= 0 || (blend && mod.a == 0))
        return;
    Op op;
    op.kind = OpKind::Copy;
    op.blend = blend;
    op.dst = truncated(dst);
    op.bounds = intersect(op.dst, clip_);
    if (empty(op.dst) || empty(op.bounds))
        return;
    if (!blend || (image->opaque && mod.a == 255))
        op.cover = op.bounds;
    op.color = packArgb(mod);
    op.image = std::move(image);
    ops_.push_back(std::move(op));
}

void SoftwareCompositor::geometry(std::shared_ptr<const SoftImage> image,
                                  const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    Op op;
    op.kind = OpKind::Triangles;
    op.image = std::move(image);
    op.firstTriangle = static_cast<int>(triangles_.size());
    op.bounds = {0, 0, 0, 0};
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int k[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (std::any_of(k, k + 3, [&](int v) { return v < 0 || v >= vertexCount; }))
            continue;
        if (std::any_of(k, k + 3, [&](int v) {
                const SDL_FPoint& p = vertices[v].position;
                return !(std::abs(p.x) < kFar && std::abs(p.y) < kFar);
            }))
            continue;  // not a number or absurdly far: nothing sensible to draw
        Triangle t;
        float x0 = vertices[k[0]].position.x, x1 = x0, y0 = vertices[k[0]].position.y, y1 = y0;
        for (int j = 0; j < 3; ++j) {
            const SDL_Vertex& v = vertices[k[j]];
            t.x[j] = std::llround(static_cast<double>(v.position.x) * kSub);
            t.y[j] = std::llround(static_cast<double>(v.position.y) * kSub);
            t.color[j][0] = v.color.a;
            t.color[j][1] = v.color.r;
            t.color[j][2] = v.color.g;
            t.color[j][3] = v.color.b;
            t.u[j] = v.tex_coord.x;
            t.v[j] = v.tex_coord.y;
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        const std::int64_t area = edge(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]);
        if (area == 0)
            continue;
        if (area < 0) {  // wind every triangle the same way
            std::swap(t.x[1], t.x[2]), std::swap(t.y[1], t.y[2]);
            std::swap(t.color[1], t.color[2]);
            std::swap(t.u[1], t.u[2]), std::swap(t.v[1], t.v[2]);
        }
        const int bx0 = static_cast<int>(std::floor(x0)), by0 = static_cast<int>(std::floor(y0));
        const int bx1 = static_cast<int>(std::ceil(x1)), by1 = static_cast<int>(std::ceil(y1));
        t.bounds = intersect({bx0, by0, bx1 - bx0 + 1, by1 - by0 + 1}, clip_);
        if (empty(t.bounds))
            continue;
        if (empty(op.bounds)) {
            op.bounds = t.bounds;
        } else {
            const int ux0 = std::min(op.bounds.x, t.bounds.x),
                      uy0 = std::min(op.bounds.y, t.bounds.y);
            const int ux1 = std::max(op.bounds.x + op.bounds.w, t.bounds.x + t.bounds.w);
            const int uy1 = std::max(op.bounds.y + op.bounds.h, t.bounds.y + t.bounds.h);
            op.bounds = {ux0, uy0, ux1 - ux0, uy1 - uy0};
        }
        triangles_.push_back(t);
    }
    op.triangleCount = static_cast<int>(triangles_.size()) - op.firstTriangle;
    if (op.triangleCount == 0)
        return;
    ops_.push_back(std::move(op));
}

void SoftwareCompositor::flush() {
    drawnPixels_.store(0);
    if (ops_.empty())
        return;
    coverOps_.clear();
    for (std::vector<std::size_t>& band : bandOps_)
        band.clear();
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const SDL_Rect& b = ops_[i].bounds;  // never empty, inside the target
        for (int row = b.y / kTileHeight; row <= (b.y + b.h - 1) / kTileHeight; ++row)
            bandOps_[static_cast<std::size_t>(row)].push_back(i);
        if (!empty(ops_[i].cover))
            coverOps_.push_back(i);
    }
    nextTile_.store(0);
    if (!helpers_.empty()) {
        {
            std::lock_guard lock(mutex_);
            ++generation_;
            busy_ = static_cast<int>(helpers_.size());
        }
        wake_.notify_all();
    }
    runTiles();
    if (!helpers_.empty()) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
    }
    ops_.clear();
    triangles_.clear();
}

void SoftwareCompositor::workerLoop() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        lock.unlock();
        runTiles();
        lock.lock();
        if (--busy_ == 0)
            done_.notify_all();
    }
}

void SoftwareCompositor::runTiles() {
    const int count = tileColumns_ * tileRows_;
    std::uint64_t drawn = 0;
    for (int t = nextTile_.fetch_add(1); t < count; t = nextTile_.fetch_add(1))
        drawn += drawTile(t);
    drawnPixels_.fetch_add(drawn);
}

std::uint64_t SoftwareCompositor::drawTile(int tile) {
    const SDL_Rect area = intersect({(tile % tileColumns_) * kTileWidth,
                                     (tile / tileColumns_) * kTileHeight, kTileWidth, kTileHeight},
                                    full_);
    // Start at the last command that paints the whole tile opaque.
    std::size_t first = 0;
    for (std::size_t k = coverOps_.size(); k-- > 0;) {
        if (contains(ops_[coverOps_[k]].cover, area)) {
            first = coverOps_[k];
            break;
        }
    }
    // The later commands that paint part of the tile opaque: what an earlier
    // one would draw under them is left out (they set those pixels whatever
    // lay there). The last few are kept if there are more.
    constexpr int kMaxCovers = 16;
    struct Cover {
        std::size_t op;
        SDL_Rect r;
    } covers[kMaxCovers];
    int coverCount = 0;
    for (std::size_t k = coverOps_.size(); k-- > 0 && coverCount < kMaxCovers;) {
        const std::size_t i = coverOps_[k];
        if (i <= first)
            break;
        const SDL_Rect c = intersect(ops_[i].cover, area);
        if (!empty(c))
            covers[coverCount++] = {i, c};
    }
    std::uint64_t drawn = 0;
    const std::vector<std::size_t>& band = bandOps_[static_cast<std::size_t>(tile / tileColumns_)];
    for (auto it = std::lower_bound(band.begin(), band.end(), first); it != band.end(); ++it) {
        const std::size_t i = *it;
        const Op& op = ops_[i];
        SDL_Rect r = intersect(op.bounds, area);
        // covers[] runs from the last command back, so those after this one
        // come first.
        for (int k = 0; k < coverCount && covers[k].op > i && !empty(r); ++k)
            r = uncovered(r, covers[k].r);
        if (empty(r))
            continue;
        switch (op.kind) {
            case OpKind::Fill:
                drawFill(op, r);
                drawn += pixelCount(r);
                break;
            case OpKind::Copy:
                drawCopy(op, r);
                drawn += pixelCount(r);
                break;
            case OpKind::Triangles:
                for (int k = 0; k < op.triangleCount; ++k) {
                    const Triangle& t = triangles_[static_cast<std::size_t>(op.firstTriangle + k)];
                    const SDL_Rect tr = intersect(t.bounds, r);
                    if (!empty(tr)) {
                        drawTriangle(op, t, tr);
                        drawn += pixelCount(tr);
                    }
                }
                break;
        }
    }
    return drawn;
}

void SoftwareCompositor::drawFill(const Op& op, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* d = rowOf(target_, y) + r.x;
        if (!op.blend) {
            std::fill(d, d + r.w, op.color);
        } else {
            blendSolid(d, op.color, r.w);
        }
    }
}

void SoftwareCompositor::drawCopy(const Op& op, const SDL_Rect& r) {
    const SoftImage& img = *op.image;
    const Factors f = modFactors(op.color);
    const bool plain = f.identity();
    if ((img.width == op.dst.w || img.width == 1) && img.height == op.dst.h && img.rowsUniform) {
        // One colour a row (a vertical gradient, made one pixel wide and
        // stretched across): stored or blended as that colour, the image
        // itself unread. The same pixels as the runs below (or the stretched
        // path, whose two taps of a one-pixel row are the same pixel).
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::uint32_t* d = rowOf(target_, y) + r.x;
            std::uint32_t c = img.row(y - op.dst.y)[0];
            if (!plain)
                c = scale(c, f);
            if (!op.blend || (c >> 24) == 255) {
                std::fill(d, d + r.w, c);
            } else if ((c >> 24) != 0) {
                blendSolid(d, c, r.w);
            }
        }
        return;
    }
    if (img.width == op.dst.w && img.height == op.dst.h) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::uint32_t* d = rowOf(target_, y) + r.x;
            const std::uint32_t* s = img.row(y - op.dst.y) + (r.x - op.dst.x);
            if (!op.blend && plain) {
                std::memcpy(d, s, static_cast<std::size_t>(r.w) * sizeof *d);
            } else if (!op.blend) {
                scaleRun(s, d, r.w, f);
            } else if (plain) {
                blendRun(d, s, r.w);
            } else {
                // A fade: the run scaled a tile's width at a time, then
                // blended like a plain copy (a pixel scaled to clear leaves
                // the target as it was, as skipping it did).
                std::uint32_t scaled[kTileWidth];
                for (int x = 0; x < r.w; x += kTileWidth) {
                    const int n = std::min(kTileWidth, r.w - x);
                    scaleRun(s + x, scaled, n, f);
                    blendRun(d + x, scaled, n);
                }
            }
        }
        return;
    }
    // Stretched: bilinear on premultiplied pixels (two channels a lane), or
    // the nearest pixel. A tile's columns are worked out once; each row is
    // gathered, then blended as one run like a plain copy.
    const float kx = static_cast<float>(img.width) / static_cast<float>(op.dst.w);
    const float ky = static_cast<float>(img.height) / static_cast<float>(op.dst.h);
    const int n = std::min(r.w, kTileWidth);
    int col0[kTileWidth], col1[kTileWidth];
    std::uint32_t colW[kTileWidth];
    for (int k = 0; k < n; ++k) {
        const float fx =
            (static_cast<float>(r.x + k - op.dst.x) + 0.5f) * kx - (img.linear ? 0.5f : 0);
        const int x0 = static_cast<int>(std::floor(fx));
        colW[k] = img.linear ? static_cast<std::uint32_t>((fx - static_cast<float>(x0)) * 256) : 0;
        col0[k] = std::clamp(x0, 0, img.width - 1);
        col1[k] = std::clamp(x0 + 1, 0, img.width - 1);
    }
    std::uint32_t texels[kTileWidth];
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* d = rowOf(target_, y) + r.x;
        const float fy = (static_cast<float>(y - op.dst.y) + 0.5f) * ky - (img.linear ? 0.5f : 0);
        const int y0 = static_cast<int>(std::floor(fy));
        const std::uint32_t* row0 = img.row(std::clamp(y0, 0, img.height - 1));
        if (img.linear) {
            const std::uint32_t wy =
                static_cast<std::uint32_t>((fy - static_cast<float>(y0)) * 256);
            const std::uint32_t* row1 = img.row(std::clamp(y0 + 1, 0, img.height - 1));
            bilinearRow(row0, row1, img.width, col0, col1, colW, wy, texels, n);
        } else {
            for (int k = 0; k < n; ++k)
                texels[k] = row0[col0[k]];
        }
        if (!plain)
            scaleRun(texels, texels, n, f);
        if (op.blend) {
            blendRun(d, texels, n);
        } else {
            std::memcpy(d, texels, static_cast<std::size_t>(n) * sizeof *d);
        }
    }
}

void SoftwareCompositor::drawTriangle(const Op& op, const Triangle& t, const SDL_Rect& r) {
    const std::int64_t area = edge(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]);
    const double inv = 1.0 / static_cast<double>(area);
    // Edge e is the one opposite corner e; its value over the area is that
    // corner's barycentric weight. A pixel is inside when every edge value
    // is positive, or zero on an edge the triangle owns.
    const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
    std::int64_t stepX[3], stepY[3], rowStart[3], least[3];
    const std::int64_t px0 = static_cast<std::int64_t>(r.x) * kSub + kSub / 2;
    const std::int64_t py0 = static_cast<std::int64_t>(r.y) * kSub + kSub / 2;
    for (int e = 0; e < 3; ++e) {
        const std::int64_t ax = t.x[from[e]], ay = t.y[from[e]], bx = t.x[to[e]], by = t.y[to[e]];
        stepX[e] = -(by - ay) * kSub;
        stepY[e] = (bx - ax) * kSub;
        rowStart[e] = edge(ax, ay, bx, by, px0, py0);
        least[e] = ownsEdge(ax, ay, bx, by) ? 0 : 1;
    }
    // Colours and texture coordinates are affine across the triangle: a
    // value at the tile's first pixel centre and a step per pixel each way.
    auto linear = [&](const float v[3]) {
        Linear l;
        for (int k = 0; k < 3; ++k) {
            l.at += static_cast<float>(static_cast<double>(rowStart[k]) * inv) * v[k];
            l.dx += static_cast<float>(static_cast<double>(stepX[k]) * inv) * v[k];
            l.dy += static_cast<float>(static_cast<double>(stepY[k]) * inv) * v[k];
        }
        return l;
    };
    const SoftImage* img = op.image.get();
    Linear channel[4];
    bool uniform = true;
    for (int c = 0; c < 4; ++c) {
        const float v[3] = {t.color[0][c], t.color[1][c], t.color[2][c]};
        channel[c] = linear(v);
        uniform = uniform && v[0] == v[1] && v[0] == v[2];
    }
    const Linear lu = linear(t.u), lv = linear(t.v);
    const auto toByte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    const Factors flat = modFactors((toByte(t.color[0][0]) << 24) | (toByte(t.color[0][1]) << 16) |
                                    (toByte(t.color[0][2]) << 8) | toByte(t.color[0][3]));
    const float fw = img ? static_cast<float>(img->width) : 0,
                fh = img ? static_cast<float>(img->height) : 0;
    for (int row = 0; row < r.h; ++row) {
        // The run of this row's pixels inside all three edges.
        std::int64_t k0 = 0, k1 = r.w - 1;
        for (int e = 0; e < 3 && k0 <= k1; ++e) {
            const std::int64_t w0 = rowStart[e], s = stepX[e], need = least[e];
            if (s == 0) {
                if (w0 < need)
                    k1 = -1;
            } else if (s > 0) {  // w0 + s k >= need
                const std::int64_t num = need - w0;
                k0 = std::max(k0, num <= 0 ? -((-num) / s) : (num + s - 1) / s);
            } else {  // w0 + s k >= need, s < 0: k <= (w0 - need) / -s
                const std::int64_t num = w0 - need;
                k1 = std::min(k1, num >= 0 ? num / -s : -((-num + -s - 1) / -s));
            }
        }
        if (k0 <= k1) {
            std::uint32_t* d = rowOf(target_, r.y + row) + r.x;
            const float fy = static_cast<float>(row);
            if (uniform && !img) {
                const std::uint32_t p = (flat.a << 24) | (flat.r << 16) | (flat.g << 8) | flat.b;
                if (flat.a == 255) {
                    std::fill(d + k0, d + k1 + 1, p);
                } else if (flat.a != 0) {
                    blendSolid(d + k0, p, static_cast<int>(k1 - k0 + 1));
                }
            } else if (uniform) {
                // Texels of the span gathered, then blended as one run.
                std::uint32_t texels[256];
                const bool plain = flat.identity();
                for (std::int64_t k = k0; k <= k1;) {
                    const int n = static_cast<int>(std::min<std::int64_t>(k1 - k + 1, 256));
                    nearestTexels(*img, lu, lv, static_cast<int>(k), fy, texels, n);
                    if (!plain)
                        scaleRun(texels, texels, n, flat);
                    blendRun(d + k, texels, n);
                    k += n;
                }
            } else {
                for (std::int64_t k = k0; k <= k1; ++k) {
                    const float fx = static_cast<float>(k);
                    std::uint32_t argb = 0;
                    for (int c = 0; c < 4; ++c)
                        argb = (argb << 8) |
                               toByte(channel[c].at + channel[c].dx * fx + channel[c].dy * fy);
                    const Factors f = modFactors(argb);
                    std::uint32_t p;
                    if (img) {
                        const float u = lu.at + lu.dx * fx + lu.dy * fy;
                        const float v = lv.at + lv.dx * fx + lv.dy * fy;
                        const int tx = static_cast<int>(std::clamp(u * fw, 0.0f, fw - 1));
                        const int ty = static_cast<int>(std::clamp(v * fh, 0.0f, fh - 1));
                        p = scale(img->row(ty)[tx], f);
                    } else {
                        p = (f.a << 24) | (f.r << 16) | (f.g << 8) | f.b;
                    }
                    blendPixel(d[k], p);
                }
            }
        }
        for (int e = 0; e < 3; ++e)
            rowStart[e] += stepY[e];
    }
}

}  // namespace engine
