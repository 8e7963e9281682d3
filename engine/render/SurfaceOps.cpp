#include "engine/render/SurfaceOps.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Sides beyond this go to SDL's own allocation, which refuses what it cannot hold.
constexpr int kMaxSide = 1 << 16;

std::uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

// Pixel memory of released surfaces, kept for the next ones of about the
// same size. A pinch makes and drops textures of a few hundred kilobytes
// to a few megabytes every frame; each fresh block from the allocator is
// new pages from the system (a fault per page on first touch) and each
// release unmaps them again, which stalls every thread of the process while
// the processors' address caches are flushed. Sizes are rounded up to one
// of eight steps per power of two (at most an eighth wasted) so blocks of
// close sizes serve each other; what is kept is capped, oldest let go
// first.
class PixelPool {
public:
    static constexpr std::size_t kSmallest = 128 * 1024;  // below this the allocator does well

    static PixelPool& instance() {
        static PixelPool pool;
        return pool;
    }
    // A surface released after the pool itself (at exit) frees its pixels.
    static bool gone() { return gone_; }

    ~PixelPool() {
        gone_ = true;
        for (const Block& b : kept_)
            std::free(b.pixels);
    }

    // The size a block of `bytes` is made at (and sorted by).
    static std::size_t sizeClass(std::size_t bytes) {
        std::size_t top = kSmallest;
        while (top < bytes)
            top *= 2;
        const std::size_t step = top / 16;  // eight steps from top / 2 to top
        return (bytes + step - 1) / step * step;
    }

    void* take(std::size_t size) {
        {
            std::lock_guard lock(mutex_);
            // The newest first: its pages are the likeliest still cached.
            for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
                if (it->size == size) {
                    void* p = it->pixels;
                    keptBytes_ -= size;
                    kept_.erase(std::next(it).base());
                    return p;
                }
        }
        return std::aligned_alloc(64, size);
    }

    void setLimit(std::size_t bytes) {
        std::unique_lock lock(mutex_);
        limit_ = bytes;
        trim(lock);
    }

    void give(void* pixels, std::size_t size) {
        std::unique_lock lock(mutex_);
        kept_.push_back({pixels, size});
        keptBytes_ += size;
        trim(lock);
    }

private:
    // Lets the oldest blocks go until what is kept is within the limit,
    // freeing them after `lock` is released (a free may unmap pages).
    void trim(std::unique_lock<std::mutex>& lock) {
        std::vector<void*> released;
        while (keptBytes_ > limit_) {
            released.push_back(kept_.front().pixels);
            keptBytes_ -= kept_.front().size;
            kept_.pop_front();
        }
        lock.unlock();
        for (void* p : released)
            std::free(p);
    }

    struct Block {
        void* pixels;
        std::size_t size;
    };
    std::mutex mutex_;
    std::deque<Block> kept_;  // oldest first
    std::size_t keptBytes_ = 0;
    std::size_t limit_ = 0;  // nothing kept until a renderer asks for it
    static inline bool gone_ = false;
};

// Marks a surface whose pixels came from the pool (its userdata).
char pooledTag;

// The alpha-weighted sums of a resampled pixel's taps: premultiplied blue,
// green and red, and the alpha. With SSE2 the four are one vector, each lane
// the same operations in the same order as its channel alone (separate
// multiplies and adds: no fused ones on this target), so the sums and bytes
// are bit for bit those of the scalar code.
class TapSums {
public:
#if defined(__SSE2__)
    void add(std::uint32_t p, float w) {
        const float a = static_cast<float>(p >> 24) * w;
        const __m128i zero = _mm_setzero_si128();
        const __m128i lanes = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero), zero);
        // Blue, green, red, and 1 for the alpha lane (1 * a is a exactly).
        const __m128 ch = _mm_or_ps(
            _mm_and_ps(_mm_cvtepi32_ps(lanes), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))),
            _mm_set_ps(1.0f, 0, 0, 0));
        sums_ = _mm_add_ps(sums_, _mm_mul_ps(ch, _mm_set1_ps(a)));
    }
    float alpha() const {
        return _mm_cvtss_f32(_mm_shuffle_ps(sums_, sums_, 3));
    }
    // The colour sums divided by the alpha sum, the alpha sum by
    // `alphaDivisor`, each rounded to a byte: the ARGB pixel.
    std::uint32_t pixel(float alphaDivisor) const {
        const float a = alpha();
        const __m128 q = _mm_div_ps(sums_, _mm_set_ps(alphaDivisor, a, a, a));
        const __m128 top = _mm_set1_ps(255.0f);
        const __m128i whole = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(q, _mm_setzero_ps()), top));
        const __m128 rest = _mm_sub_ps(_mm_min_ps(q, top), _mm_cvtepi32_ps(whole));
        // A whole 255 leaves no rest of a half, so nothing passes 255.
        const __m128i up = _mm_castps_si128(_mm_cmpge_ps(rest, _mm_set1_ps(0.5f)));
        const __m128i bytes = _mm_sub_epi32(whole, up);
        const __m128i packed = _mm_packs_epi32(bytes, bytes);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
    }

private:
    __m128 sums_ = _mm_setzero_ps();
#else
    // Rounded half away from zero like lround, without its library call: v
    // is never negative here.
    static std::uint32_t roundedByte(float v) {
        const auto whole = static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f));
        const float rest = std::min(v, 255.0f) - static_cast<float>(whole);
        return std::min(whole + (rest >= 0.5f ? 1u : 0u), 255u);
    }

    void add(std::uint32_t p, float w) {
        const float a = static_cast<float>(p >> 24) * w;
        sums_[0] += static_cast<float>(p & 0xFF) * a;
        sums_[1] += static_cast<float>((p >> 8) & 0xFF) * a;
        sums_[2] += static_cast<float>((p >> 16) & 0xFF) * a;
        sums_[3] += a;
    }
    float alpha() const {
        return sums_[3];
    }
    std::uint32_t pixel(float alphaDivisor) const {
        const float a = sums_[3];
        return (roundedByte(a / alphaDivisor) << 24) | (roundedByte(sums_[2] / a) << 16) |
               (roundedByte(sums_[1] / a) << 8) | roundedByte(sums_[0] / a);
    }

private:
    float sums_[4] = {0, 0, 0, 0};
#endif
};

// A surface on pixel memory from the pool, for sizes the pool serves;
// null otherwise (or when it cannot be made), and the caller allocates.
// `clear`: zero the pixels (memory from the pool holds old ones).
SurfacePtr pooledSurface(int width, int height, bool clear) {
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes < PixelPool::kSmallest || width > kMaxSide || height > kMaxSide || PixelPool::gone())
        return nullptr;
    const std::size_t size = PixelPool::sizeClass(bytes);
    void* pixels = PixelPool::instance().take(size);
    if (!pixels)
        return nullptr;
    if (clear)
        std::memset(pixels, 0, bytes);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (!s) {
        PixelPool::instance().give(pixels, size);
        return nullptr;
    }
    s->userdata = &pooledTag;
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

}  // namespace

void setPixelPoolLimit(std::size_t bytes) {
    if (!PixelPool::gone())
        PixelPool::instance().setLimit(bytes);
}

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    if (s && s->userdata == &pooledTag && s->refcount == 1) {
        void* pixels = s->pixels;
        const std::size_t size = PixelPool::sizeClass(static_cast<std::size_t>(s->pitch) *
                                                      static_cast<std::size_t>(s->h));
        SDL_FreeSurface(s);  // leaves preallocated pixels alone
        if (PixelPool::gone())
            std::free(pixels);
        else
            PixelPool::instance().give(pixels, size);
        return;
    }
    SDL_FreeSurface(s);
}

SurfacePtr createArgbSurface(int width, int height) {
    width = std::max(width, 1), height = std::max(height, 1);
    if (SurfacePtr s = pooledSurface(width, height, true))
        return s;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // SDL clears the pixels of a surface it allocates.
    if (s)
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

SurfacePtr createArgbSurfaceForOverwrite(int width, int height) {
    width = std::max(width, 1), height = std::max(height, 1);
    if (width > kMaxSide || height > kMaxSide)
        return createArgbSurface(width, height);  // SDL's own checks and error
    if (SurfacePtr s = pooledSurface(width, height, false))
        return s;
    const int pitch = width * 4;
    void* pixels =
        SDL_SIMDAlloc(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    if (!pixels)
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (!s) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    // Owned by the surface from here: SDL_FreeSurface releases pixels it
    // did not get from its caller (no SDL_PREALLOC) with SDL_SIMDFree when
    // they are marked SIMD-aligned, as its own surfaces are.
    s->flags = (s->flags & ~static_cast<Uint32>(SDL_PREALLOC)) | SDL_SIMD_ALIGNED;
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

SurfacePtr toArgb(SDL_Surface* src) {
    SurfacePtr s(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (s)
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

SurfacePtr asArgb(SurfacePtr src) {
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888)
        return src ? toArgb(src.get()) : nullptr;
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
    return src;
}

void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int dy = y0; dy < y1; ++dy) {
        std::uint32_t* d = row(dst, dy);
        const std::uint32_t* s = row(src, dy - y);
        for (int dx = x0; dx < x1; ++dx) {
            const std::uint32_t sp = s[dx - x];
            const std::uint32_t sa = sp >> 24;
            if (sa == 0)
                continue;
            const std::uint32_t dp = d[dx];
            const std::uint32_t da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            // Straight alpha: out = (s*sa + d*da*(1-sa)) / outA.
            const std::uint32_t dw = da * (255 - sa) / 255;
            const std::uint32_t oa = sa + dw;
            auto ch = [&](int shift) {
                const std::uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * dw) / oa) << shift;
            };
            d[dx] = (oa << 24) | ch(16) | ch(8) | ch(0);
        }
    }
}

SurfacePtr resample(SDL_Surface* src, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    return resampleArea(src, width, height, 0, 0, width, height);
}

SurfacePtr resampleArea(SDL_Surface* src, int width, int height, int areaX, int areaY, int areaW,
                        int areaH) {
    if (areaW <= 0 || areaH <= 0)
        return createArgbSurface(areaW, areaH);
    // resampleInto writes every pixel.
    SurfacePtr out = createArgbSurfaceForOverwrite(areaW, areaH);
    if (out)
        resampleInto(out.get(), 0, 0, src, width, height, areaX, areaY, areaW, areaH);
    return out;
}

void resampleInto(SDL_Surface* dst, int dstX, int dstY, SDL_Surface* src, int width, int height,
                  int areaX, int areaY, int areaW, int areaH) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (areaW <= 0 || areaH <= 0)
        return;
    auto out = [&](int y) { return row(dst, dstY + y) + dstX; };
    const float sx = static_cast<float>(src->w) / width;
    const float sy = static_cast<float>(src->h) / height;
    if (!(sx > 1 || sy > 1)) {
        // Enlarging (an emoji glyph drawn above its strike size): bilinear.
        // Each column's taps and weight are worked out once, each row's once
        // a row, with the same arithmetic as per pixel; four clear taps give
        // a clear pixel without the arithmetic.
        std::vector<int> col0(static_cast<std::size_t>(areaW)), col1(col0.size());
        std::vector<float> colT(col0.size());
        for (int x = 0; x < areaW; ++x) {
            const float fx = std::clamp((x + areaX + 0.5f) * sx - 0.5f, 0.0f, src->w - 1.0f);
            const int ix = static_cast<int>(fx);
            col0[static_cast<std::size_t>(x)] = ix;
            col1[static_cast<std::size_t>(x)] = std::min(ix + 1, src->w - 1);
            colT[static_cast<std::size_t>(x)] = fx - ix;
        }
        for (int y = 0; y < areaH; ++y) {
            std::uint32_t* d = out(y);
            const float fy = std::clamp((y + areaY + 0.5f) * sy - 0.5f, 0.0f, src->h - 1.0f);
            const int iy = static_cast<int>(fy);
            const float ty = fy - iy;
            const std::uint32_t* r0 = row(src, iy);
            const std::uint32_t* r1 = row(src, std::min(iy + 1, src->h - 1));
            for (int x = 0; x < areaW; ++x) {
                const auto k = static_cast<std::size_t>(x);
                const std::uint32_t p00 = r0[col0[k]], p10 = r0[col1[k]];
                const std::uint32_t p01 = r1[col0[k]], p11 = r1[col1[k]];
                if (((p00 | p10 | p01 | p11) & 0xFF000000u) == 0) {
                    d[x] = 0;
                    continue;
                }
                TapSums acc;
                const float tx = colT[k];
                acc.add(p00, (1 - tx) * (1 - ty));
                acc.add(p10, tx * (1 - ty));
                acc.add(p01, (1 - tx) * ty);
                acc.add(p11, tx * ty);
                d[x] = acc.alpha() <= 0 ? 0 : acc.pixel(1.0f);
            }
        }
        return;
    }
    // Shrinking: the area average over the source footprint of each pixel.
    // A footprint's columns and their weights are the same on every row
    // and its rows the same across a row, so both are worked out once (the
    // same arithmetic as per tap, so the same pixels); a footprint of clear
    // pixels gives a clear pixel without the arithmetic.
    struct Taps {
        int first = 0, count = 0;
        std::size_t weights = 0;  // index of the first weight in `weights`
    };
    std::vector<float> weights;
    auto footprint = [&](int i, float scale, int limit) {
        const float f0 = static_cast<float>(i) * scale, f1 = f0 + std::max(scale, 1.0f);
        Taps t;
        t.first = static_cast<int>(f0);
        t.weights = weights.size();
        for (int k = t.first; k < std::min(limit, static_cast<int>(std::ceil(f1))); ++k) {
            weights.push_back(std::min(f1, k + 1.0f) - std::max(f0, static_cast<float>(k)));
            ++t.count;
        }
        return t;
    };
    std::vector<Taps> columns(static_cast<std::size_t>(areaW));
    for (int x = 0; x < areaW; ++x)
        columns[static_cast<std::size_t>(x)] = footprint(x + areaX, sx, src->w);
    for (int y = 0; y < areaH; ++y) {
        std::uint32_t* d = out(y);
        const std::size_t mark = weights.size();
        const Taps rows = footprint(y + areaY, sy, src->h);
        for (int x = 0; x < areaW; ++x) {
            const Taps& cols = columns[static_cast<std::size_t>(x)];
            std::uint32_t alphas = 0;
            for (int iy = 0; iy < rows.count; ++iy) {
                const std::uint32_t* r = row(src, rows.first + iy) + cols.first;
                for (int ix = 0; ix < cols.count; ++ix)
                    alphas |= r[ix];
            }
            if ((alphas & 0xFF000000u) == 0) {
                d[x] = 0;
                continue;
            }
            TapSums acc;
            float total = 0;
            for (int iy = 0; iy < rows.count; ++iy) {
                const float wy = weights[rows.weights + static_cast<std::size_t>(iy)];
                const std::uint32_t* r = row(src, rows.first + iy) + cols.first;
                for (int ix = 0; ix < cols.count; ++ix) {
                    const float wx = weights[cols.weights + static_cast<std::size_t>(ix)];
                    acc.add(r[ix], wx * wy);
                    total += wx * wy;
                }
            }
            d[x] = acc.alpha() <= 0 || total <= 0 ? 0 : acc.pixel(total);
        }
        weights.resize(mark);
    }
}

}  // namespace engine
