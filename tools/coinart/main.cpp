// glintora_coinart: draws the spinning-coin animation as one sprite sheet,
// nine frames of 128 x 128 pixels side by side, so the art is ours and can
// be rebuilt at will:
//
//   glintora_coinart <output.png>
//
// Frame k (0..8) shows the coin turned by k x 20 degrees about its vertical
// axis: a round gold face with a rim and a raised star, squeezed to
// |cos| of the angle, and the milled edge showing beside it. A coin looks
// the same after half a turn, so the nine frames loop seamlessly.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "engine/render/PngCodec.h"

namespace {

constexpr int kFrame = 128;
constexpr int kFrames = 9;
constexpr int kSamples = 4;  // supersampling per axis
constexpr double kRadius = 54;
constexpr double kThickness = 9;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Signed distance to a five-pointed star of outer radius `r` (inner 0.45 r),
// point up; negative inside.
double starDistance(double x, double y, double r) {
    const double pi = std::numbers::pi;
    double best = 1e9;
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const double ang = pi / 2 + i * pi / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        px[i] = rr * std::cos(ang);
        py[i] = rr * std::sin(ang);
    }
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const double ex = px[i] - px[j], ey = py[i] - py[j];
        const double wx = x - px[j], wy = y - py[j];
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
        if (((py[i] > y) != (py[j] > y)) &&
            (x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]))
            in = !in;
    }
    return in ? -best : best;
}

// The colour of one sample of frame `k` at (x, y), origin at the frame
// centre, y up.
Rgba sample(int k, double x, double y) {
    const double angle = k * std::numbers::pi / kFrames;  // 0 .. 160 degrees
    const double c = std::cos(angle), s = std::sin(angle);
    const double faceHalfWidth = std::max(kRadius * std::abs(c), 0.001);
    // The face centre slides so the coin (face plus visible edge) stays centred.
    const double edgeShift = kThickness * s;
    const double faceX = -edgeShift / 2 * (c >= 0 ? 1 : -1);
    const double backX = faceX + edgeShift * (c >= 0 ? 1 : -1);

    const Rgba shadowGold{0.62, 0.38, 0.05, 1};
    const Rgba edgeLight{0.93, 0.69, 0.18, 1};
    const Rgba faceLight{1.0, 0.90, 0.42, 1};
    const Rgba faceDark{0.90, 0.60, 0.10, 1};
    const Rgba rimColor{0.80, 0.50, 0.06, 1};
    const Rgba starColor{1.0, 0.97, 0.70, 1};

    auto inEllipse = [&](double cx) {
        const double u = (x - cx) / faceHalfWidth, v = y / kRadius;
        return u * u + v * v <= 1.0;
    };
    // The face in front.
    if (inEllipse(faceX)) {
        const double u = (x - faceX) / faceHalfWidth;  // -1..1 across the squeezed face
        const double v = y / kRadius;
        const double rr = std::sqrt(u * u + v * v);
        // Light from the upper left; turning away darkens the face.
        double shade = std::clamp(0.55 + 0.35 * v - 0.25 * u * (c >= 0 ? 1 : -1), 0.0, 1.0);
        shade *= 0.65 + 0.35 * std::abs(c);
        Rgba col = mix(faceDark, faceLight, shade);
        if (rr > 0.84)
            col = mix(rimColor, faceLight, std::clamp((1.0 - rr) * 4 + 0.15 * v, 0.0, 0.6));
        else if (rr > 0.80)
            col = mix(col, rimColor, 0.7);
        const double d = starDistance(u * kRadius, y, kRadius * 0.5);
        if (d < 0)
            col = mix(col, starColor, std::clamp(0.6 + 0.4 * v, 0.0, 1.0));
        else if (d < 2.0)
            col = mix(col, faceDark, 0.5);
        return col;
    }
    // The edge between the face and the hidden back face, with milling.
    const double lo = std::min(faceX, backX), hi = std::max(faceX, backX);
    if (std::abs(y) <= kRadius) {
        const double w =
            faceHalfWidth * std::sqrt(std::max(0.0, 1 - (y / kRadius) * (y / kRadius)));
        if (x >= lo - w && x <= hi + w) {
            const double v = y / kRadius;
            Rgba col = mix(shadowGold, edgeLight, std::clamp(0.5 + 0.45 * v, 0.0, 1.0));
            const double groove = std::sin(std::asin(std::clamp(v, -1.0, 1.0)) * 24);
            if (groove > 0.6)
                col = mix(col, shadowGold, 0.45);
            return col;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glintora_coinart <output.png>\n");
        return 2;
    }
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, kFrame * kFrames, kFrame, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) {
        std::fprintf(stderr, "glintora_coinart: %s\n", SDL_GetError());
        return 1;
    }
    for (int k = 0; k < kFrames; ++k) {
        for (int py = 0; py < kFrame; ++py) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(sheet->pixels) +
                                                         py * sheet->pitch);
            for (int px = 0; px < kFrame; ++px) {
                Rgba sum;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double x = px + (sx + 0.5) / kSamples - kFrame / 2.0;
                        const double y = kFrame / 2.0 - (py + (sy + 0.5) / kSamples);
                        Rgba c = sample(k, x, y);
                        // Premultiply while averaging so edges do not darken.
                        sum.r += c.r * c.a;
                        sum.g += c.g * c.a;
                        sum.b += c.b * c.a;
                        sum.a += c.a;
                    }
                const double n = kSamples * kSamples;
                const double a = sum.a / n;
                auto byte = [](double v) {
                    return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
                };
                const double inv = a > 0 ? 1.0 / sum.a : 0;
                row[k * kFrame + px] = (byte(a) << 24) | (byte(sum.r * inv) << 16) |
                                       (byte(sum.g * inv) << 8) | byte(sum.b * inv);
            }
        }
    }
    const engine::Status saved = engine::PngCodec::save(sheet, argv[1]);
    SDL_FreeSurface(sheet);
    if (!saved.ok()) {
        std::fprintf(stderr, "glintora_coinart: %s\n", saved.error().message.c_str());
        return 1;
    }
    return 0;
}
