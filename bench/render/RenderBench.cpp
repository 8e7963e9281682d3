/*
 * Measures what a frame costs on the headless back end and sets it beside floors that draw the
 * same picture with as little work as possible. The draw list is either built by hand or produced
 * by a Runtime stepping a prefab. The full benchmarks pass it to the renderer, while RawFloor
 * turns it into finished pixels once and replays them through SDL or the compositor. The caches
 * are warmed before the full frames are timed. A floor keeps pointers into its draw list, so the
 * list must outlive it and stay unchanged.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AllocationCount.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/SoftwareCompositor.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextSamples.h"

namespace {

using namespace engine;

// Corners run from top left through top right and bottom right to bottom left. RawFloor depends on
// that order: it takes the width from corners 0 and 1 and the height from corners 0 and 3.
Quad box(float x, float y, float w, float h) {
    return Quad{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
}

// Turns the box about its centre and keeps the corner order of box(). With y pointing down,
// positive degrees turn clockwise: at 90 the top left corner lands at the top right.
Quad rotated(float cx, float cy, float w, float h, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto p = [&](float x, float y) { return Vector2{cx + x * c - y * s, cy + x * s + y * c}; };
    return Quad{{p(-w / 2, -h / 2), p(w / 2, -h / 2), p(w / 2, h / 2), p(-w / 2, h / 2)}};
}

// The size of the heaviest level screen at 1080 x 1920: a background, a
// picture of ~150 objects (emoji and colour shapes, some rotated), a strip of
// icons, panels and buttons, 40 labels in several languages, a clip around
// the strip, canvas-group alpha on part of it.
DrawList stressList() {
    DrawList list;
    // Must stay the first command, because RawFloor takes the first one for the background and
    // copies it without blending.
    DrawCommand bg;
    bg.sprite.kind = SpriteKind::Panel;
    bg.sprite.gradient = true;
    bg.sprite.color = {0.95f, 0.9f, 0.8f, 1};
    bg.sprite.color2 = {0.7f, 0.8f, 0.95f, 1};
    bg.quad = box(0, 0, 1080, 1920);
    list.add(bg);
    static const char* emoji[] = {"🍎", "🔑", "🎁", "⭐",       "🐱",    "🌵",
                                  "⚽", "🎩", "📚", "🕯️", "🦆", "🍄"};
    static const ShapeKind shapes[] = {ShapeKind::RoundedRect, ShapeKind::Circle,
                                       ShapeKind::Star,        ShapeKind::Heart,
                                       ShapeKind::Triangle,    ShapeKind::Ring};
    // Multipliers and remainders give a scatter that is the same on every run. For example, i = 10
    // gives x = 40 + 970 % 960 = 50, y = 120 + 1310 = 1430 and size = 60 + 370 % 80 = 110.
    for (int i = 0; i < 180; ++i) {
        DrawCommand c;
        const float x = 40 + static_cast<float>((i * 97) % 960),
                    y = 120 + static_cast<float>((i * 131) % 1400);
        const float size = 60 + static_cast<float>((i * 37) % 80);
        if (i % 3 == 0) {
            c.sprite.kind = SpriteKind::Emoji;
            // Here i is a multiple of 3, so the index is 0, 3, 6 or 9: four glyphs drawn at many
            // sizes.
            c.sprite.emoji = emoji[i % 12];
        } else if (i % 3 == 1) {
            c.sprite.kind = SpriteKind::Shape;
            c.sprite.shape = shapes[i % 6];
            c.sprite.cornerRadius = 12;
            c.sprite.color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.8f, 1};
        } else {
            c.sprite.kind = SpriteKind::Panel;
            // The alpha of 0.9 makes these panels translucent, so RawFloor gives them pixels
            // instead of a plain fill.
            c.sprite.color = {0.9f, 0.4f + 0.05f * static_cast<float>(i % 9), 0.3f, 0.9f};
        }
        // One in ten goes through the rotation: i = 10 turns by 70 degrees, while i = 0 and i = 90
        // come out at 0 and stay upright.
        c.quad = i % 10 == 0 ? rotated(x + size / 2, y + size / 2, size, size,
                                       static_cast<float>(i * 7 % 90))
                             : box(x, y, size, size);
        if (i % 5 == 0)
            c.color = {1, 1, 1, 0.8f};  // under a faded canvas group
        list.add(c);
    }
    // Applies to the commands up to the matching pop, here the strip of icons.
    DrawCommand clip;
    clip.kind = DrawKind::PushClip;
    clip.quad = box(0, 1560, 1080, 300);
    list.add(clip);
    for (int i = 0; i < 20; ++i) {
        DrawCommand c;
        c.sprite.kind = i % 2 ? SpriteKind::Emoji : SpriteKind::Shape;
        c.sprite.emoji = emoji[i % 12];
        c.sprite.shape = ShapeKind::RoundedRect;
        c.sprite.cornerRadius = 16;
        c.sprite.color = {1, 1, 1, 0.9f};
        // Icons start every 110 pixels from 20. The one at i = 9 spans 1010 to 1110 and is cut at
        // 1080, and those from i = 10 (1120) on lie wholly outside the clip.
        c.quad = box(20 + static_cast<float>(i) * 110, 1600, 100, 100);
        list.add(c);
    }
    // Comes before the labels, which lie mostly above the strip and would otherwise be clipped
    // away.
    DrawCommand pop;
    pop.kind = DrawKind::PopClip;
    list.add(pop);
    const auto samples = TextSamples::all();
    for (int i = 0; i < 40; ++i) {
        DrawCommand t;
        t.kind = DrawKind::Text;
        const auto& s = samples[static_cast<std::size_t>(i) % samples.size()];
        // Odd labels take a sample's first word. Without a space, find returns npos and substr
        // keeps the whole text.
        t.text.text = i % 2 ? std::string(s.text.substr(0, s.text.find(' ')))
                            : "Level " + std::to_string(i + 1);
        t.text.style.language = s.language;
        t.text.style.fontSize = 28 + static_cast<float>(i % 4) * 6;
        t.text.boxSize = {300, 60};
        t.color = {0.1f, 0.1f, 0.2f, 1};
        // Three columns; the integer division i / 3 gives the row, so the last label, i = 39, sits
        // in row 13 at y = 1470.
        t.quad = box(20 + static_cast<float>(i % 3) * 350, 40 + static_cast<float>(i / 3) * 110,
                     300, 60);
        list.add(t);
    }
    return list;
}

std::unique_ptr<HeadlessBackend> openBackend() {
    // Set before the back end is created, since SDL reads it when video starts. The final 0 keeps
    // a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    BackendOptions o;  // 1080 x 1920
    o.contentRoot = Resources::root().string();
    return std::move(HeadlessBackend::create(o)).value();
}

// The whole draw of a steady frame through the renderer: command dispatch,
// cache lookups, clipping, then SDL's software rasterising.
void BM_RenderFrameStress1080x1920(benchmark::State& state) {
    auto backend = openBackend();
    // The list stays the same for the whole run, so the timed frames ask for textures the warm-up
    // frame has already requested.
    const DrawList list = stressList();
    backend->renderFrame(list);  // warm the caches
    for (auto _ : state)
        backend->renderFrame(list);
    state.counters["textures"] = static_cast<double>(backend->renderer().cachedTextures());
}
BENCHMARK(BM_RenderFrameStress1080x1920)->Unit(benchmark::kMillisecond);

// The floor: the same pixels drawn by a hand-written SDL program with every
// texture made beforehand at its drawn size with its tint baked in (opaque
// ones copied without blending, the full-screen background replacing the
// clear), rotated sprites as textured geometry, plain opaque panels as fills.
// The same calls go to SDL's software renderer or, as bare, to the engine's
// compositor (the floor of the path headless frames now take).
class RawFloor {
public:
    enum class Target { Sdl, Compositor };
    // The compositor has to exist before the loop calls prepare, which looks at comp_ to decide
    // between a SoftImage and an SDL texture. All preparation happens here, outside the timed
    // loops.
    RawFloor(HeadlessBackend& backend, const DrawList& list, Target target)
        : r_(backend.renderer().sdl()), list_(list) {
        if (target == Target::Compositor)
            comp_ = std::make_unique<SoftwareCompositor>(backend.surface(),
                                                         SoftwareCompositor::defaultHelpers());
        for (const DrawCommand& c : list_.commands())
            items_.push_back(prepare(backend, c));
    }
    // Textures have to go before their renderer. The benchmarks declare the back end ahead of the
    // floor, so it is destroyed later.
    ~RawFloor() {
        for (SDL_Texture* t : owned_)
            SDL_DestroyTexture(t);
    }
    RawFloor(const RawFloor&) = delete;
    RawFloor& operator=(const RawFloor&) = delete;

    // Replays the prepared items in list order, since later ones cover earlier ones and clips act
    // on what follows them. The kind is tested first because clip items carry no pixels and would
    // otherwise be taken for fills.
    void draw() {
        if (comp_) {
            drawOnCompositor();
            return;
        }
        for (const Item& it : items_) {
            const DrawCommand& c = *it.c;
            if (c.kind == DrawKind::PushClip) {
                const SDL_Rect clip{static_cast<int>(c.quad.corners[0].x),
                                    static_cast<int>(c.quad.corners[0].y),
                                    static_cast<int>(c.quad.corners[1].x - c.quad.corners[0].x),
                                    static_cast<int>(c.quad.corners[3].y - c.quad.corners[0].y)};
                SDL_RenderSetClipRect(r_, &clip);
            } else if (c.kind == DrawKind::PopClip) {
                SDL_RenderSetClipRect(r_, nullptr);
            } else if (!it.aligned) {
                // Used only for a turned quad without a texture. A textured one gets white
                // vertices, which leave its baked colours as they are.
                const SDL_Color col{c.sprite.color.byteR(), c.sprite.color.byteG(),
                                    c.sprite.color.byteB(), c.color.byteA()};
                // Texture coordinates follow the corner order: (0,0), (1,0), (1,1), (0,1).
                for (int k = 0; k < 4; ++k)
                    quad_[k] = SDL_Vertex{{c.quad.corners[k].x, c.quad.corners[k].y},
                                          it.texture ? SDL_Color{255, 255, 255, 255} : col,
                                          {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f}};
                SDL_RenderGeometry(r_, it.texture, quad_, 4, kIndices, 6);
            } else if (it.texture) {
                SDL_RenderCopyF(r_, it.texture, nullptr, &it.dst);
            } else {
                // An opaque fill needs no blending. The mode is put back afterwards because
                // untextured geometry uses the renderer's own blend mode, and its colour can carry
                // a group's alpha.
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r_, c.sprite.color.byteR(), c.sprite.color.byteG(),
                                       c.sprite.color.byteB(), 255);
                SDL_RenderFillRectF(r_, &it.dst);
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            }
        }
        // SDL may batch draw calls, so without the flush the loop could time the queueing and not
        // the drawing.
        SDL_RenderFlush(r_);
    }

private:
    // One command with its pixels ready. At most one of texture and image is set, depending on the
    // target; a plain opaque panel has neither and is drawn as a fill.
    struct Item {
        // Points into the caller's draw list and is not owned.
        const DrawCommand* c;
        SDL_Texture* texture;
        SDL_FRect dst;
        // False for a turned quad, which has to be drawn as two triangles and not as a rectangle.
        bool aligned;
        std::shared_ptr<const SoftImage> image;
    };

    // Takes the same branches as the SDL path in draw, so a change to one belongs in the other if
    // the two floors are to stay comparable.
    void drawOnCompositor() {
        for (const Item& it : items_) {
            const DrawCommand& c = *it.c;
            if (c.kind == DrawKind::PushClip) {
                const SDL_Rect clip{static_cast<int>(c.quad.corners[0].x),
                                    static_cast<int>(c.quad.corners[0].y),
                                    static_cast<int>(c.quad.corners[1].x - c.quad.corners[0].x),
                                    static_cast<int>(c.quad.corners[3].y - c.quad.corners[0].y)};
                comp_->setClip(&clip);
            } else if (c.kind == DrawKind::PopClip) {
                comp_->setClip(nullptr);
            } else if (!it.aligned) {
                const SDL_Color col{c.sprite.color.byteR(), c.sprite.color.byteG(),
                                    c.sprite.color.byteB(), c.color.byteA()};
                for (int k = 0; k < 4; ++k)
                    quad_[k] = SDL_Vertex{{c.quad.corners[k].x, c.quad.corners[k].y},
                                          it.image ? SDL_Color{255, 255, 255, 255} : col,
                                          {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f}};
                comp_->geometry(it.image, quad_, 4, kIndices, 6);
            } else if (it.image) {
                // The last argument turns blending off for the first command, the background. On
                // the SDL path the texture's blend mode does this job.
                comp_->copy(it.image, it.dst, SDL_Color{255, 255, 255, 255},
                            &c != &list_.commands().front());
            } else {
                comp_->fillRect(it.dst,
                                SDL_Color{c.sprite.color.byteR(), c.sprite.color.byteG(),
                                          c.sprite.color.byteB(), 255},
                                false);
            }
        }
        // Called inside the timed draw, so that finishing the frame's queued work counts towards
        // its cost.
        comp_->flush();
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};

    // Makes the pixels for one command at the size it is drawn, then wraps them for whichever
    // target is in use. The command must be the list's own element and not a copy, since its
    // address is stored and also compared with that of the first command.
    Item prepare(HeadlessBackend& backend, const DrawCommand& c) {
        if (c.kind != DrawKind::Sprite && c.kind != DrawKind::Text)
            return {&c, nullptr, {}, true, nullptr};
        const auto& q = c.quad.corners;
        // Exact comparison is enough for quads from box(), whose paired corners are given the very
        // same value.
        const bool aligned = q[0].y == q[1].y && q[0].x == q[3].x;
        // Measured along the edges, so a turned quad gets its unturned size: a 110 pixel square at
        // 70 degrees still yields 110 x 110, not its larger bounding box.
        const int w = static_cast<int>(std::lround(Vector2::distance(q[0], q[1])));
        const int h = static_cast<int>(std::lround(Vector2::distance(q[0], q[3])));
        SDL_FRect dst{q[0].x, q[0].y, q[1].x - q[0].x, q[3].y - q[0].y};
        SurfacePtr pixels;
        if (c.kind == DrawKind::Text) {
            auto t = backend.text().render(c.text, c.color);
            if (t.ok()) {
                pixels = std::move(t.value().surface);
                // Text is placed by its own origin and surface size instead of the box, so its
                // pixels are copied without scaling.
                dst = {q[0].x + t.value().origin.x, q[0].y + t.value().origin.y,
                       static_cast<float>(pixels->w), static_cast<float>(pixels->h)};
            }
        } else if (c.sprite.kind == SpriteKind::Emoji) {
            // The same glyph, fitted into the box as the renderer does.
            LoadedFont* font =
                backend.text().fonts().get(FontFace::Emoji, false, false, FontCache::kEmojiStrike);
            SurfacePtr glyph =
                toArgb(SurfacePtr(TTF_RenderUTF8_Blended(font->font, c.sprite.emoji.c_str(),
                                                         SDL_Color{255, 255, 255, 255}))
                           .get());
            // The smaller ratio keeps the proportions and fits both sides. A 120 x 80 glyph in a
            // 100 x 100 box gives k = 0.833 and 100 x 67 pixels, placed 16 down from the top.
            const float k =
                std::min(static_cast<float>(w) / glyph->w, static_cast<float>(h) / glyph->h);
            const int gw = static_cast<int>(std::lround(glyph->w * k)),
                      gh = static_cast<int>(std::lround(glyph->h * k));
            SurfacePtr scaled = resample(glyph.get(), gw, gh);
            pixels = createArgbSurface(w, h);
            compositeOver(pixels.get(), scaled.get(), (w - gw) / 2, (h - gh) / 2);
        } else if (c.sprite.kind == SpriteKind::Shape || c.sprite.gradient ||
                   c.sprite.color.a < 1) {
            // Opaque panels of a single colour skip this and keep pixels empty, which makes draw
            // fill them.
            pixels = ShapeRasterizer::rasterize(c.sprite, w, h);
        }
        SDL_Texture* tex = nullptr;
        std::shared_ptr<const SoftImage> image;
        if (pixels) {
            // Text is left out because render already received its colour. Only alpha is scaled:
            // 255 at 0.8 becomes 204, and the colour bits stay as they were. The count uses the
            // pitch, so any padding at the row ends is covered too.
            if (c.kind == DrawKind::Sprite && c.color.a < 1) {  // bake the tint
                auto* px = static_cast<std::uint32_t*>(pixels->pixels);
                for (int i = 0; i < pixels->h * pixels->pitch / 4; ++i)
                    px[i] = (static_cast<std::uint32_t>((px[i] >> 24) * c.color.a) << 24) |
                            (px[i] & 0xFFFFFF);
            }
            if (comp_)
                return {&c, nullptr, dst, aligned, SoftImage::adopt(std::move(pixels), true)};
            // SDL copies the pixels into the texture, so the surface can be freed on return.
            tex = SDL_CreateTextureFromSurface(r_, pixels.get());
            const bool background = &c == &list_.commands().front();
            SDL_SetTextureBlendMode(tex, background ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            owned_.push_back(tex);
        }
        return {&c, tex, dst, aligned, nullptr};
    }

    // Borrowed from the back end, which must outlive this object.
    SDL_Renderer* r_;
    // Null means the SDL path; both draw and prepare choose by it.
    std::unique_ptr<SoftwareCompositor> comp_;
    const DrawList& list_;
    std::vector<Item> items_;
    std::vector<SDL_Texture*> owned_;
    SDL_Vertex quad_[4];
};

void BM_RenderRawSdlFloor1080x1920(benchmark::State& state) {
    auto backend = openBackend();
    const DrawList list = stressList();
    // Built before the loop, so rasterising, text and texture creation stay out of the measured
    // time.
    RawFloor floor(*backend, list, RawFloor::Target::Sdl);
    for (auto _ : state)
        floor.draw();
}
BENCHMARK(BM_RenderRawSdlFloor1080x1920)->Unit(benchmark::kMillisecond);

// The stress prefab (content/Prefabs/Bench/Stress) loaded into a Runtime:
// a steady frame's update (layout, components, tweens, the draw list) and
// its draw on the headless back end.
struct StressScene {
    // Declared first so that it exists when the constructor reads its size, and is destroyed after
    // the runtime.
    std::unique_ptr<HeadlessBackend> backend = openBackend();
    Runtime runtime;
    std::vector<InputEvent> noInput;

    StressScene() {
        // Set before the prefab is instantiated, so the first layout already has the real target
        // size.
        runtime.setTargetSize(backend->width(), backend->height());
        auto prefab = Resources::loadPrefab("Prefabs/Bench/Stress");
        // There is no benchmark state here to report an error through, so a prefab that fails to
        // load ends the program with its message.
        if (!prefab) {
            std::fprintf(stderr, "%s\n", prefab.error().message.c_str());
            std::abort();
        }
        GameObject::instantiate(*prefab.value());
        for (int i = 0; i < 3; ++i)  // start, layout and warm caches
            frame();
    }
    void frame() {
        // A fixed step of a sixtieth of a second, however long drawing takes, so runs pass through
        // the same animation times.
        runtime.step(1.0f / 60, noInput);
        backend->renderFrame(runtime.drawList());
    }
};

void BM_StressPrefabFrame(benchmark::State& state) {
    StressScene scene;
    // Read after the scene is built, so loading and the three warm-up frames are not counted.
    const std::uint64_t allocations = benchsupport::allocationCount();
    for (auto _ : state)
        scene.frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::allocationCount() - allocations) /
        static_cast<double>(state.iterations());
    // These counters are read after the loop and describe the last frame, not a sum over the run.
    state.counters["commands"] = static_cast<double>(scene.runtime.drawList().size());
    state.counters["sprites"] = scene.backend->renderer().stats().sprites;
    state.counters["texts"] = scene.backend->renderer().stats().texts;
}
BENCHMARK(BM_StressPrefabFrame)->Unit(benchmark::kMillisecond);

// The update half of that frame alone (no drawing).
void BM_StressPrefabUpdate(benchmark::State& state) {
    // Its constructor still draws the warm-up frames, but that happens before timing starts.
    StressScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.runtime.step(1.0f / 60, scene.noInput).size());
}
BENCHMARK(BM_StressPrefabUpdate)->Unit(benchmark::kMicrosecond);

// The floor for the same prefab: its draw list drawn with bare SDL calls.
void BM_StressPrefabRawSdl(benchmark::State& state) {
    StressScene scene;
    // Uses the list left by the last warm-up frame. The scene must not be stepped while the floor
    // exists, since the items point into that list.
    RawFloor floor(*scene.backend, scene.runtime.drawList(), RawFloor::Target::Sdl);
    for (auto _ : state)
        floor.draw();
}
BENCHMARK(BM_StressPrefabRawSdl)->Unit(benchmark::kMillisecond);

// The same bare calls on the engine's compositor: what the frame costs
// beyond the pixels themselves.
void BM_StressPrefabRawCompositor(benchmark::State& state) {
    StressScene scene;
    // Needs the same unchanging list as the SDL floor, but draws straight onto the back end's
    // surface with the default number of helper threads.
    RawFloor floor(*scene.backend, scene.runtime.drawList(), RawFloor::Target::Compositor);
    for (auto _ : state)
        floor.draw();
}
BENCHMARK(BM_StressPrefabRawCompositor)->Unit(benchmark::kMillisecond);

}  // namespace
