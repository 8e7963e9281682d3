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

namespace engine {

namespace {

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
    static constexpr std::size_t kKept = 48u << 20;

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

    void give(void* pixels, std::size_t size) {
        std::vector<void*> released;
        {
            std::lock_guard lock(mutex_);
            kept_.push_back({pixels, size});
            keptBytes_ += size;
            while (keptBytes_ > kKept) {
                released.push_back(kept_.front().pixels);
                keptBytes_ -= kept_.front().size;
                kept_.pop_front();
            }
        }
        for (void* p : released)
            std::free(p);
    }

private:
    struct Block {
        void* pixels;
        std::size_t size;
    };
    std::mutex mutex_;
    std::deque<Block> kept_;  // oldest first
    std::size_t keptBytes_ = 0;
    static inline bool gone_ = false;
};

// Marks a surface whose pixels came from the pool (its userdata).
char pooledTag;

}  // namespace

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
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes >= PixelPool::kSmallest && width <= 65536 && height <= 65536 && !PixelPool::gone()) {
        const std::size_t size = PixelPool::sizeClass(bytes);
        void* pixels = PixelPool::instance().take(size);
        if (pixels) {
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
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s)
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);  // SDL clears new pixels
    return s;
}

SurfacePtr toArgb(SDL_Surface* src) {
    SurfacePtr s(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (s)
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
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
    width = std::max(width, 1);
    height = std::max(height, 1);
    SurfacePtr out = createArgbSurface(areaW, areaH);
    if (!out || areaW <= 0 || areaH <= 0)
        return out;
    const float sx = static_cast<float>(src->w) / width;
    const float sy = static_cast<float>(src->h) / height;
    auto px = [&](int x, int y) { return row(src, y)[x]; };
    // Rounded half away from zero like lround, without its library call
    // (four a pixel): v is never negative here.
    auto byte = [](float v) {
        const auto whole = static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f));
        const float rest = std::min(v, 255.0f) - static_cast<float>(whole);
        return std::min(whole + (rest >= 0.5f ? 1u : 0u), 255u);
    };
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
            std::uint32_t* d = row(out.get(), y);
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
                float acc[4] = {0, 0, 0, 0};  // premultiplied r, g, b and alpha
                auto add = [&](std::uint32_t p, float w) {
                    const float a = static_cast<float>(p >> 24) * w;
                    acc[0] += static_cast<float>((p >> 16) & 0xFF) * a;
                    acc[1] += static_cast<float>((p >> 8) & 0xFF) * a;
                    acc[2] += static_cast<float>(p & 0xFF) * a;
                    acc[3] += a;
                };
                const float tx = colT[k];
                add(p00, (1 - tx) * (1 - ty));
                add(p10, tx * (1 - ty));
                add(p01, (1 - tx) * ty);
                add(p11, tx * ty);
                if (acc[3] <= 0) {
                    d[x] = 0;
                    continue;
                }
                d[x] = (byte(acc[3]) << 24) | (byte(acc[0] / acc[3]) << 16) |
                       (byte(acc[1] / acc[3]) << 8) | byte(acc[2] / acc[3]);
            }
        }
        return out;
    }
    for (int y = 0; y < areaH; ++y) {
        std::uint32_t* d = row(out.get(), y);
        for (int x = 0; x < areaW; ++x) {
            float acc[4] = {0, 0, 0, 0};  // premultiplied r, g, b and alpha
            auto add = [&](std::uint32_t p, float w) {
                const float a = static_cast<float>(p >> 24) * w;
                acc[0] += static_cast<float>((p >> 16) & 0xFF) * a;
                acc[1] += static_cast<float>((p >> 8) & 0xFF) * a;
                acc[2] += static_cast<float>(p & 0xFF) * a;
                acc[3] += a;
            };
            float total = 0;
            // Shrinking: the area average over the source footprint of this pixel.
            const float fx0 = (x + areaX) * sx, fx1 = fx0 + std::max(sx, 1.0f);
            const float fy0 = (y + areaY) * sy, fy1 = fy0 + std::max(sy, 1.0f);
            for (int iy = static_cast<int>(fy0);
                 iy < std::min(src->h, static_cast<int>(std::ceil(fy1))); ++iy) {
                const float wy = std::min(fy1, iy + 1.0f) - std::max(fy0, static_cast<float>(iy));
                for (int ix = static_cast<int>(fx0);
                     ix < std::min(src->w, static_cast<int>(std::ceil(fx1))); ++ix) {
                    const float wx =
                        std::min(fx1, ix + 1.0f) - std::max(fx0, static_cast<float>(ix));
                    add(px(ix, iy), wx * wy);
                    total += wx * wy;
                }
            }
            if (acc[3] <= 0 || total <= 0) {
                d[x] = 0;
                continue;
            }
            d[x] = (byte(acc[3] / total) << 24) | (byte(acc[0] / acc[3]) << 16) |
                   (byte(acc[1] / acc[3]) << 8) | byte(acc[2] / acc[3]);
        }
    }
    return out;
}

}  // namespace engine
