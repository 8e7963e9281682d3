#include "engine/render/ShapeRasterizer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

struct P {
    float x, y;
};

float segmentDistance(P p, P a, P b) {
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float pax = p.x - a.x, pay = p.y - a.y;
    const float len2 = bax * bax + bay * bay;
    const float t = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    const float dx = pax - bax * t, dy = pay - bay * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a closed polygon (negative inside, even-odd rule).
float polygonDistance(P p, const std::vector<P>& poly) {
    float d = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        d = std::min(d, segmentDistance(p, poly[j], poly[i]));
        const P a = poly[j], b = poly[i];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -d : d;
}

float roundedBoxDistance(P p, float w, float h, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float qx = std::abs(p.x - w * 0.5f) - (w * 0.5f - radius);
    const float qy = std::abs(p.y - h * 0.5f) - (h * 0.5f - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float ellipseDistance(P p, float w, float h) {
    const float rx = w * 0.5f, ry = h * 0.5f;
    const float nx = (p.x - rx) / rx, ny = (p.y - ry) / ry;
    const float len = std::sqrt(nx * nx + ny * ny);
    // First-order distance: exact for circles, close enough for the mild
    // ellipses of non-square icons.
    if (len == 0)
        return -std::min(rx, ry);
    const float gx = nx / rx, gy = ny / ry;
    return (len - 1) * len / std::sqrt(gx * gx + gy * gy);
}

std::vector<P> scaled(std::initializer_list<P> unit, float w, float h) {
    std::vector<P> out;
    for (P q : unit)
        out.push_back({q.x * w, q.y * h});
    return out;
}

std::vector<P> starPolygon(float w, float h) {
    std::vector<P> out;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.5f : 0.5f * 0.40f;
        const float a =
            -static_cast<float>(M_PI) / 2 + static_cast<float>(i) * static_cast<float>(M_PI) / 5;
        out.push_back({(0.5f + r * std::cos(a)) * w, (0.54f + r * std::sin(a)) * h});
    }
    return out;
}

std::vector<P> heartPolygon(float w, float h) {
    std::vector<P> out;
    for (int i = 0; i < 64; ++i) {
        const float t = static_cast<float>(i) / 64 * 2 * static_cast<float>(M_PI);
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // x in [-16, 16], y in [-17, 12]: map into the box, y down.
        out.push_back({(0.5f + x / 34) * w, (0.5f - (y + 2.5f) / 31) * h});
    }
    return out;
}

// What a sprite's shape is made of at one pixel size: a polygon (coverage
// from crossings and the distance to nearby edges) or a distance function.
struct ShapeField {
    ShapeKind shape = ShapeKind::Rect;
    float w = 0, h = 0, m = 0;
    float cornerRadius = 0, ringWidth = 0, stroke = 0;
    float outline = 0;  // the outlined stroke width (0: filled)
    std::vector<P> poly;
    P crossA[2], crossB[2], check[3];

    ShapeField(const Sprite& sprite, int width, int height) {
        w = static_cast<float>(width), h = static_cast<float>(height);
        m = std::min(w, h);
        shape = sprite.kind == SpriteKind::Panel
                    ? (sprite.cornerRadius > 0 ? ShapeKind::RoundedRect : ShapeKind::Rect)
                    : sprite.shape;
        switch (shape) {
            case ShapeKind::Triangle:
                poly = scaled({{0.5f, 0.06f}, {0.96f, 0.94f}, {0.04f, 0.94f}}, w, h);
                break;
            case ShapeKind::Star:
                poly = starPolygon(w, h);
                break;
            case ShapeKind::Heart:
                poly = heartPolygon(w, h);
                break;
            case ShapeKind::Arrow:
                poly = scaled({{0.04f, 0.36f},
                               {0.56f, 0.36f},
                               {0.56f, 0.1f},
                               {0.96f, 0.5f},
                               {0.56f, 0.9f},
                               {0.56f, 0.64f},
                               {0.04f, 0.64f}},
                              w, h);
                break;
            default:
                break;
        }
        crossA[0] = {0.18f * w, 0.18f * h}, crossA[1] = {0.82f * w, 0.82f * h};
        crossB[0] = {0.82f * w, 0.18f * h}, crossB[1] = {0.18f * w, 0.82f * h};
        check[0] = {0.14f * w, 0.54f * h}, check[1] = {0.4f * w, 0.8f * h},
        check[2] = {0.86f * w, 0.24f * h};
        stroke = 0.09f * m;
        cornerRadius = sprite.cornerRadius;
        ringWidth = sprite.outline > 0 ? sprite.outline : 0.12f * m;
        outline = sprite.outline > 0 && shape != ShapeKind::Ring ? sprite.outline : 0;
    }

    bool polygon() const { return !poly.empty(); }
    // A row of one colour, every pixel covered.
    bool solidRows() const { return shape == ShapeKind::Rect && outline <= 0; }

    float distance(P p) const {
        switch (shape) {
            case ShapeKind::Rect:
                return roundedBoxDistance(p, w, h, 0);
            case ShapeKind::RoundedRect:
                return roundedBoxDistance(p, w, h, cornerRadius);
            case ShapeKind::Circle:
                return ellipseDistance(p, w, h);
            case ShapeKind::Ring: {
                const float d = ellipseDistance(p, w, h);
                return std::max(d, -(d + ringWidth));
            }
            case ShapeKind::Cross:
                return std::min(segmentDistance(p, crossA[0], crossA[1]),
                                segmentDistance(p, crossB[0], crossB[1])) -
                       stroke;
            case ShapeKind::Check:
                return std::min(segmentDistance(p, check[0], check[1]),
                                segmentDistance(p, check[1], check[2])) -
                       stroke;
            default:
                return polygonDistance(p, poly);
        }
    }
    // Coverage (0..1) at a signed distance from the shape's edge.
    float coverage(float d) const {
        if (outline > 0)
            d = std::max(d, -(d + outline));
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    }
    // The coverage every distance in [lo, hi] gives, or -1 when they differ.
    float uniformCoverage(float lo, float hi) const {
        if (lo >= 0.5f)
            return 0;
        if (outline > 0) {
            if (hi <= -outline - 0.5f)
                return 0;
            if (lo >= -outline + 0.5f && hi <= -0.5f)
                return 1;
            return -1;
        }
        return hi <= -0.5f ? 1.0f : -1.0f;
    }
    // How far the distance can change from a block's centre to its pixels,
    // as a multiple of the geometric distance: 1 for exact distance
    // functions; the ellipse's first-order estimate stretches with its aspect.
    float lipschitz() const {
        if (shape != ShapeKind::Circle && shape != ShapeKind::Ring)
            return 1;
        const float aspect = std::max(w, h) / std::max(m, 1.0f);
        return aspect <= 2 ? 2 * aspect : -1;  // -1: no block skipping
    }
};

// Writes one pixel row from coverage values.
struct RowColor {
    std::uint32_t rgb = 0;
    float alpha = 0;
    std::uint32_t pixel(float coverage) const {
        const auto a = static_cast<std::uint32_t>(alpha * coverage + 0.5f);
        return a ? (a << 24) | rgb : 0;
    }
};

RowColor rowColor(const Sprite& sprite, int y, int height) {
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
    const Color c =
        sprite.gradient ? Color::lerpUnclamped(sprite.color, sprite.color2, t) : sprite.color;
    return {(static_cast<std::uint32_t>(c.byteR()) << 16) |
                (static_cast<std::uint32_t>(c.byteG()) << 8) | c.byteB(),
            std::clamp(c.a, 0.0f, 1.0f) * 255.0f};
}

std::uint32_t* pixelRow(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Polygons row by row: inside or outside from the row's edge crossings (the
// same even-odd test as polygonDistance), the distance only where an edge
// passes within `reach` of a pixel centre; every other pixel's coverage is
// saturated. Work follows the area plus the outline's length, not area x edges.
void rasterizePolygon(const ShapeField& f, const Sprite& sprite, SDL_Surface* out, IntRect area,
                      int fullHeight) {
    const int width = area.w, height = area.h;
    const float ox = static_cast<float>(area.x);
    const std::vector<P>& poly = f.poly;
    const float reach = f.outline > 0 ? f.outline + 1 : 1;
    std::vector<float> near(static_cast<std::size_t>(width));
    std::vector<float> crossings;
    for (int y = 0; y < height; ++y) {
        const float py = static_cast<float>(y + area.y) + 0.5f;
        std::fill(near.begin(), near.end(), reach);
        crossings.clear();
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const P a = poly[j], b = poly[i];
            if ((a.y > py) != (b.y > py))
                crossings.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
            // The part of the edge within `reach` rows of this one, then the
            // pixels whose centres it may come within `reach` of.
            const float y0 = py - reach, y1 = py + reach;
            if (std::max(a.y, b.y) < y0 || std::min(a.y, b.y) > y1)
                continue;
            float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
            if (a.y != b.y) {
                auto xAt = [&](float yy) { return a.x + (b.x - a.x) * (yy - a.y) / (b.y - a.y); };
                const float ya = std::clamp(y0, std::min(a.y, b.y), std::max(a.y, b.y));
                const float yb = std::clamp(y1, std::min(a.y, b.y), std::max(a.y, b.y));
                x0 = std::min(xAt(ya), xAt(yb)), x1 = std::max(xAt(ya), xAt(yb));
            }
            const int k0 = std::max(0, static_cast<int>(std::ceil(x0 - ox - reach - 0.5f)) - 1);
            const int k1 =
                std::min(width - 1, static_cast<int>(std::floor(x1 - ox + reach - 0.5f)) + 1);
            for (int x = k0; x <= k1; ++x)
                near[static_cast<std::size_t>(x)] =
                    std::min(near[static_cast<std::size_t>(x)],
                             segmentDistance({static_cast<float>(x + area.x) + 0.5f, py}, a, b));
        }
        std::sort(crossings.begin(), crossings.end());
        const RowColor color = rowColor(sprite, y + area.y, fullHeight);
        std::uint32_t* row = pixelRow(out, y);
        std::size_t k = 0;  // crossings at or left of the pixel centre
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x + area.x) + 0.5f;
            while (k < crossings.size() && !(px < crossings[k]))
                ++k;
            const bool inside = (crossings.size() - k) % 2 == 1;
            const float d = std::min(near[static_cast<std::size_t>(x)], reach);
            row[x] = color.pixel(f.coverage(inside ? -d : d));
        }
    }
}

// Distance functions on a coarse grid: a block whose centre lies far enough
// from the edge is all inside or all outside and is filled without looking
// at its pixels; only blocks along the edge are evaluated pixel by pixel.
void rasterizeField(const ShapeField& f, const Sprite& sprite, SDL_Surface* out, IntRect area,
                    int fullHeight) {
    constexpr int kBlock = 8;
    const int width = area.w, height = area.h;
    const float ox = static_cast<float>(area.x), oy = static_cast<float>(area.y);
    const float k = f.lipschitz();
    // From a block's centre to its farthest pixel centre.
    const float half = (kBlock - 1) * 0.5f * 1.41422f;
    std::vector<float> blockCover(static_cast<std::size_t>((width + kBlock - 1) / kBlock));
    for (int by = 0; by < height; by += kBlock) {
        const int rows = std::min(kBlock, height - by);
        for (int bx = 0, i = 0; bx < width; bx += kBlock, ++i) {
            const int cols = std::min(kBlock, width - bx);
            float cover = -1;
            if (k > 0 && cols == kBlock && rows == kBlock) {
                const float d = f.distance({ox + static_cast<float>(bx) + kBlock * 0.5f,
                                            oy + static_cast<float>(by) + kBlock * 0.5f});
                cover = f.uniformCoverage(d - half * k, d + half * k);
            }
            blockCover[static_cast<std::size_t>(i)] = cover;
        }
        for (int y = by; y < by + rows; ++y) {
            const RowColor color = rowColor(sprite, y + area.y, fullHeight);
            std::uint32_t* row = pixelRow(out, y);
            for (int bx = 0, i = 0; bx < width; bx += kBlock, ++i) {
                int end = std::min(width, bx + kBlock);
                const float cover = blockCover[static_cast<std::size_t>(i)];
                if (cover >= 0) {
                    // The following blocks of the same coverage join the run:
                    // one long fill instead of a short one a block.
                    const int start = bx;
                    while (end < width && blockCover[static_cast<std::size_t>(i + 1)] == cover) {
                        end = std::min(width, end + kBlock);
                        bx += kBlock, ++i;
                    }
                    std::fill(row + start, row + end, color.pixel(cover));
                    continue;
                }
                for (int x = bx; x < end; ++x)
                    row[x] = color.pixel(f.coverage(f.distance(
                        {ox + static_cast<float>(x) + 0.5f, oy + static_cast<float>(y) + 0.5f})));
            }
        }
    }
}

}  // namespace

SurfacePtr ShapeRasterizer::rasterize(const Sprite& sprite, int width, int height) {
    return rasterize(sprite, width, height, IntRect{0, 0, width, height});
}

SurfacePtr ShapeRasterizer::rasterize(const Sprite& sprite, int width, int height, IntRect area) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // Only the part inside the whole picture is evaluated.
    const int x0 = std::clamp(area.x, 0, width), y0 = std::clamp(area.y, 0, height);
    const int x1 = std::clamp(area.x + area.w, x0, width),
              y1 = std::clamp(area.y + area.h, y0, height);
    if (area.w <= 0 || area.h <= 0)
        return nullptr;
    const IntRect inside{x0, y0, x1 - x0, y1 - y0};
    const bool whole =
        inside.x == area.x && inside.y == area.y && inside.w == area.w && inside.h == area.h;
    // Each path below writes every pixel of an area inside the picture.
    SurfacePtr out =
        whole ? createArgbSurfaceForOverwrite(area.w, area.h) : createArgbSurface(area.w, area.h);
    if (!out || x1 <= x0 || y1 <= y0)
        return out;
    const ShapeField f(sprite, width, height);
    if (!whole) {
        // Part of the area lies outside the picture: draw the inside part on
        // its own and place it (clear around it).
        SurfacePtr part = rasterize(sprite, width, height, inside);
        if (part)
            compositeOver(out.get(), part.get(), inside.x - area.x, inside.y - area.y);
        return out;
    }
    if (f.solidRows()) {
        // Every pixel centre lies inside the box: full coverage, one colour
        // a row (a full-screen background is made at start-up).
        for (int y = 0; y < area.h; ++y) {
            std::uint32_t* row = pixelRow(out.get(), y);
            std::fill(row, row + area.w, rowColor(sprite, y + area.y, height).pixel(1));
        }
    } else if (f.polygon()) {
        rasterizePolygon(f, sprite, out.get(), area, height);
    } else {
        rasterizeField(f, sprite, out.get(), area, height);
    }
    return out;
}

SurfacePtr ShapeRasterizer::rasterizePerPixel(const Sprite& sprite, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SurfacePtr out = createArgbSurface(width, height);
    if (!out)
        return out;
    const ShapeField f(sprite, width, height);
    for (int y = 0; y < height; ++y) {
        const RowColor color = rowColor(sprite, y, height);
        std::uint32_t* row = pixelRow(out.get(), y);
        for (int x = 0; x < width; ++x)
            row[x] = f.solidRows()
                         ? color.pixel(1)
                         : color.pixel(f.coverage(f.distance(
                               {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})));
    }
    return out;
}

bool ShapeRasterizer::solidRows(const Sprite& sprite) {
    if (sprite.kind != SpriteKind::Panel && sprite.kind != SpriteKind::Shape)
        return false;
    // As ShapeField decides it, without building one.
    const ShapeKind shape =
        sprite.kind == SpriteKind::Panel
            ? (sprite.cornerRadius > 0 ? ShapeKind::RoundedRect : ShapeKind::Rect)
            : sprite.shape;
    return shape == ShapeKind::Rect && sprite.outline <= 0;
}

std::uint32_t ShapeRasterizer::rowPixel(const Sprite& sprite, int y, int height) {
    return rowColor(sprite, y, height).pixel(1);
}

}  // namespace engine
