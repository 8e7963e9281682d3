#include "engine/render/ShapeRasterizer.h"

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

}  // namespace

SurfacePtr ShapeRasterizer::rasterize(const Sprite& sprite, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SurfacePtr out = createArgbSurface(width, height);
    if (!out)
        return out;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float m = std::min(w, h);
    const ShapeKind shape =
        sprite.kind == SpriteKind::Panel
            ? (sprite.cornerRadius > 0 ? ShapeKind::RoundedRect : ShapeKind::Rect)
            : sprite.shape;

    std::vector<P> poly;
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
    const P crossA[2] = {{0.18f * w, 0.18f * h}, {0.82f * w, 0.82f * h}};
    const P crossB[2] = {{0.82f * w, 0.18f * h}, {0.18f * w, 0.82f * h}};
    const P check[3] = {{0.14f * w, 0.54f * h}, {0.4f * w, 0.8f * h}, {0.86f * w, 0.24f * h}};
    const float stroke = 0.09f * m;

    auto distance = [&](P p) -> float {
        switch (shape) {
            case ShapeKind::Rect:
                return roundedBoxDistance(p, w, h, 0);
            case ShapeKind::RoundedRect:
                return roundedBoxDistance(p, w, h, sprite.cornerRadius);
            case ShapeKind::Circle:
                return ellipseDistance(p, w, h);
            case ShapeKind::Ring: {
                const float width = sprite.outline > 0 ? sprite.outline : 0.12f * m;
                const float d = ellipseDistance(p, w, h);
                return std::max(d, -(d + width));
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
    };
    const bool outlined = sprite.outline > 0 && shape != ShapeKind::Ring;

    for (int y = 0; y < height; ++y) {
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        const Color c =
            sprite.gradient ? Color::lerpUnclamped(sprite.color, sprite.color2, t) : sprite.color;
        const std::uint32_t rgb = (static_cast<std::uint32_t>(c.byteR()) << 16) |
                                  (static_cast<std::uint32_t>(c.byteG()) << 8) | c.byteB();
        const float alpha = std::clamp(c.a, 0.0f, 1.0f) * 255.0f;
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     y * out->pitch);
        if (shape == ShapeKind::Rect && !outlined) {
            // Every pixel centre lies inside the box: full coverage, one
            // colour a row (a full-screen background is made at start-up).
            const auto a = static_cast<std::uint32_t>(alpha + 0.5f);
            std::fill(row, row + width, a ? (a << 24) | rgb : 0);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            float d = distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (outlined)
                d = std::max(d, -(d + sprite.outline));
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            const auto a = static_cast<std::uint32_t>(alpha * coverage + 0.5f);
            row[x] = a ? (a << 24) | rgb : 0;
        }
    }
    return out;
}

}  // namespace engine
