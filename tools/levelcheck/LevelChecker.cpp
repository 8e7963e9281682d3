/*
 * Measures a laid-out find-items screen and gathers each broken rule as a line of text instead of
 * stopping at the first. checkPrefab builds the screen in a runtime of its own and hands it to
 * check, which can also be called on a screen that is already in a scene. check flattens the
 * picture into a list in draw order, and positions in that list then decide what covers an object
 * and what lies under it. Art is compared through the string keys of artKey, and geometry through
 * world-space quads, so both sides of a comparison must come from the same helper.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include <SDL.h>

#include "engine/render/VectorImage.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/FindItemsConfig.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"

namespace levelcheck {

using engine::GameObject;
using engine::Image;
using engine::Vector2;

namespace {

// Sides are measured between corners, not as x and y extents, so a rotated rectangle keeps its
// true width and height.
struct Quad {
    Vector2 c[4];  // bottom-left, top-left, top-right, bottom-right (world)
    float width() const { return Vector2::distance(c[0], c[3]); }
    float height() const { return Vector2::distance(c[0], c[1]); }
    // Interpolates along the bottom and top edges first, then between those two points; u and v in
    // 0..1 stay inside the quad.
    Vector2 at(float u, float v) const {  // u along the bottom edge, v up
        const Vector2 bottom = c[0] + (c[3] - c[0]) * u;
        const Vector2 top = c[1] + (c[2] - c[1]) * u;
        return bottom + (top - bottom) * v;
    }
    Vector2 centre() const { return at(0.5f, 0.5f); }
    // Convex quad, either winding.
    bool contains(Vector2 p) const {
        // Holds the side of the first edge that gives a nonzero cross product; a later edge with
        // the other sign puts the point outside. Zero means the point is on the line through that
        // edge, so the other edges decide, and points on the border count as inside.
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector2 a = c[i], b = c[(i + 1) % 4];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
            if (s == 0)
                continue;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                return false;
        }
        return true;
    }
};

// `inset` is the fraction by which each corner moves towards the centre: 0.12 leaves a 100 wide
// quad 88 wide. The z coordinate is dropped.
Quad quadOf(const GameObject& o, float inset = 0) {
    engine::Vector3 w[4];
    o.transform().getWorldCorners(w);
    Quad q;
    for (int i = 0; i < 4; ++i)
        q.c[i] = {w[i].x, w[i].y};
    if (inset > 0) {
        // Written to a second quad because centre() is computed from q's corners and would drift
        // if they changed during the loop.
        Quad s;
        for (int i = 0; i < 4; ++i)
            s.c[i] = q.c[i] + (q.centre() - q.c[i]) * inset;
        return s;
    }
    return q;
}

// What makes two images show "the same art".
std::string artKey(const engine::Sprite& s) {
    // The prefix keeps kinds apart, so an emoji never matches a vector of the same name. An image
    // is told from others on its sheet by the region's origin alone. A vector sprite without its
    // vector gets the empty key, which callers must treat as no art.
    if (s.kind == engine::SpriteKind::Vector && s.vector)
        return "vector:" + s.vector->name();
    if (s.kind == engine::SpriteKind::Emoji)
        return "emoji:" + s.emoji;
    if (s.kind == engine::SpriteKind::Image)
        return "image:" + s.imagePath + ":" + std::to_string(s.region.x) + "," +
               std::to_string(s.region.y);
    return {};  // panels and shapes are scenery, never an object's art
}

bool visible(const Image& img) {
    return img.gameObject().activeInHierarchy() && img.enabled() && img.color.a > 0.05f;
}

// Images drawn in the picture, in draw order (depth first, siblings in
// order), leaving out the subtree `skip` (the tap areas).
void collect(const GameObject& o, const GameObject* skip, std::vector<const Image*>& out) {
    // An inactive object drops its whole subtree, while an image that is merely disabled or faded
    // out drops only itself and its children are still visited.
    if (&o == skip || !o.activeSelf())
        return;
    if (const Image* img = o.getComponent<Image>(); img && visible(*img))
        out.push_back(img);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collect(o.child(i), skip, out);
}

float channel(const engine::Color& c, int i) {
    return i == 0 ? c.r : i == 1 ? c.g : c.b;
}

// The average colour of a sprite as drawn (alpha-weighted), 0..255.
bool averageColour(const Image& img, float rgb[3]) {
    // Returns false when there is no colour to give: an image or emoji sprite, a missing vector, a
    // failed rasterisation or a fully transparent result. `rgb` is then left unset and must not be
    // read.
    const engine::Sprite& s = img.sprite;
    if (s.kind == engine::SpriteKind::Vector) {
        if (!s.vector)
            return false;
        engine::SurfacePtr px = s.vector->rasterize(32, 32);
        if (!px)
            return false;
        double sum[3] = {0, 0, 0}, weight = 0;
        for (int y = 0; y < px->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(px->pixels) + y * px->pitch);
            for (int x = 0; x < px->w; ++x) {
                // Weighting by alpha keeps clear pixels out of the mean: one opaque pixel with red
                // 200 among three clear ones gives 200, not 50.
                const double a = (row[x] >> 24) / 255.0;
                sum[0] += a * ((row[x] >> 16) & 0xFF);
                sum[1] += a * ((row[x] >> 8) & 0xFF);
                sum[2] += a * (row[x] & 0xFF);
                weight += a;
            }
        }
        if (weight <= 0)
            return false;
        for (int i = 0; i < 3; ++i)
            rgb[i] = static_cast<float>(sum[i] / weight) * channel(img.color, i);
        return true;
    }
    if (s.kind == engine::SpriteKind::Panel || s.kind == engine::SpriteKind::Shape) {
        for (int i = 0; i < 3; ++i) {
            // A gradient counts as the mean of its two end colours.
            const float c =
                s.gradient ? (channel(s.color, i) + channel(s.color2, i)) / 2 : channel(s.color, i);
            rgb[i] = 255 * c * channel(img.color, i);
        }
        return true;
    }
    return false;
}

// "Icons/Set:" of the first findable icon: group names are icon names of
// that set.
std::string iconSetPrefix(const GameObject& screen) {
    if (const GameObject* grid = screen.find("Content/mask/BG/trsItemInFindGrid"))
        for (std::size_t i = 0; i < grid->childCount(); ++i)
            if (const auto* f = grid->child(i).getComponent<glintora::ItemInFind>();
                f && f->imgIcon && f->imgIcon->sprite.vector) {
                // "Icons/Set:heart" gives "Icons/Set:". Without a colon, rfind returns npos,
                // adding 1 wraps to 0, and the prefix is empty.
                const std::string& name = f->imgIcon->sprite.vector->name();
                return name.substr(0, name.rfind(':') + 1);
            }
    return {};
}

// `f` may hold at most two conversions, both for doubles; a spare argument is ignored and text
// beyond 159 characters is cut.
std::string fmt(const char* f, double a, double b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

int LevelChecker::expectedCount(std::string_view screenName) {
    constexpr std::string_view prefix = "UIFindItemsLevel";
    if (screenName.substr(0, prefix.size()) != prefix)
        return 10;
    // from_chars stops at the first non-digit, so "UIFindItemsLevel12" gives 12 and a suffix after
    // the number does no harm. With no digits at all it reports an error and the default applies.
    int n = 0;
    const std::string_view digits = screenName.substr(prefix.size());
    if (std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc())
        return 10;
    for (const auto& [level, row] : glintora::FindItemsConfig::list())
        if (row.Level == n)
            return static_cast<int>(row.TotalCount);
    return 10;  // pictures start-up appends, without a row of their own
}

engine::Result<Lookalikes> LevelChecker::loadLookalikes(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        return engine::makeError(file + ": cannot be read");
    // Malformed JSON, a missing "lookalikes" key and a value of the wrong shape all throw types
    // derived from this exception, so each becomes an error result that names the file.
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        return j.at("lookalikes").get<Lookalikes>();
    } catch (const nlohmann::json::exception& e) {
        return engine::makeError(file + ": " + e.what());
    }
}

engine::Result<LevelReport> LevelChecker::checkPrefab(std::string_view path, int expected,
                                                      const Lookalikes& lookalikes) {
    engine::Runtime runtime;  // first: it registers the engine's components
    runtime.setTargetSize(1080, 1920);
    auto prefab = engine::Resources::loadPrefab(path);
    if (!prefab)
        return prefab.error();
    GameObject& canvas = runtime.scene().createObject("MainCanvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasScaler>();
    GameObject& screen = GameObject::instantiate(*prefab.value(), &canvas);
    // A step of zero time lays the screen out; check reads world corners, which mean nothing
    // before that.
    runtime.step(0, {});
    const std::string name = prefab.value()->name();
    LevelReport report = check(screen, expected < 0 ? expectedCount(name) : expected, lookalikes);
    // Replaces the instance's name, set by check, with the prefab's, the same one the expected
    // count was looked up by.
    report.name = name;
    return report;
}

LevelReport LevelChecker::check(const GameObject& screen, int expected,
                                const Lookalikes& lookalikes) {
    LevelReport r;
    r.name = screen.name();
    auto breach = [&](std::string text) { r.breaches.push_back(std::move(text)); };
    const GameObject* mask = screen.find("Content/mask");
    const GameObject* bg = screen.find("Content/mask/BG");
    const GameObject* grid = screen.find("Content/mask/BG/trsItemInFindGrid");
    const GameObject* strip = screen.find("Content/SrollRectFindItems/Viewport/trsFindItemsGrid");
    if (!mask || !bg || !grid || !strip) {
        breach(
            "layout: needs Content/mask, Content/mask/BG, Content/mask/BG/trsItemInFindGrid "
            "and Content/SrollRectFindItems/Viewport/trsFindItemsGrid");
        // Everything below dereferences these four objects, so this is the one breach that ends
        // the check early.
        return r;
    }
    const std::size_t n = grid->childCount();
    r.findables = static_cast<int>(n);
    if (strip->childCount() != n)
        breach("pairing: " + std::to_string(n) + " objects but " +
               std::to_string(strip->childCount()) + " strip entries");
    if (static_cast<int>(n) != expected)
        breach("count: " + std::to_string(n) + " objects, the level asks for " +
               std::to_string(expected));
    const Quad picture = quadOf(*bg);
    // The factor leaves 0.1 % for float rounding: a 1000 wide viewport accepts a picture up to
    // 1001 wide.
    if (bg->transform().size().x > mask->transform().size().x * 1.001f ||
        bg->transform().size().y > mask->transform().size().y * 1.001f)
        breach("the whole picture does not fit its viewport at the smallest scale");

    // A higher index is drawn later, hence on top. The grid is left out, so the objects' own tap
    // images never appear here.
    std::vector<const Image*> drawn;
    collect(*bg, grid, drawn);
    std::map<std::string, std::vector<std::size_t>> byArt;  // art -> indices into drawn
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (std::string k = artKey(drawn[i]->sprite); !k.empty())
            byArt[k].push_back(i);

    std::map<std::string, std::size_t> seen;
    int findableArt = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const GameObject& item = grid->child(i);
        const std::string label = "object " + std::to_string(i) + " (" + item.name() + ")";
        const auto* find = item.getComponent<glintora::ItemInFind>();
        if (!find || !find->imgIcon || !find->imgSelf) {
            breach(label + ": not a findable object (ItemInFind with imgIcon)");
            continue;
        }
        const std::string key = artKey(find->imgIcon->sprite);
        // The strip may be shorter than the grid, which is already reported above, so entries past
        // its end are not looked up.
        if (i < strip->childCount()) {
            const auto* entry = strip->child(i).getComponent<glintora::ItemNeedFound>();
            if (!entry || !entry->imgIcon)
                breach(label + ": strip entry " + std::to_string(i) + " is not an ItemNeedFound");
            else if (artKey(entry->imgIcon->sprite) != key || key.empty())
                breach(label + ": strip entry " + std::to_string(i) + " shows other art");
            else if (float s = std::min(quadOf(entry->imgIcon->gameObject()).width(),
                                        quadOf(entry->imgIcon->gameObject()).height());
                     s < kMinStripIcon)
                breach(label + fmt(": strip icon %.0f px across, below %.0f", s, kMinStripIcon));
        }
        // emplace keeps the first holder, so a third copy is also reported against the first
        // object.
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            breach(label + ": same art as object " + std::to_string(it->second));

        const Quad tap = quadOf(item);
        // The picture is convex, so four corners inside mean the whole tap area is inside. One
        // report per object is enough.
        for (const Vector2& c : tap.c)
            if (!picture.contains(c)) {
                breach(label + ": reaches outside the picture");
                break;
            }
        const float across = std::min(tap.width(), tap.height());
        if (across < kMinSize)
            breach(label + fmt(": %.0f design px across at scale 1, below %.0f", across, kMinSize));

        // Where the object is drawn: its art in the picture, or its own tap
        // image when that is visible.
        const auto arts = byArt.find(key);
        const std::size_t copies = arts == byArt.end() ? 0 : arts->second.size();
        // The tap image counts as one more drawing of the art, so a visible tap image over art in
        // the picture makes two and is a breach.
        const bool selfDrawn = visible(*find->imgSelf) && artKey(find->imgSelf->sprite) == key;
        if (copies + (selfDrawn ? 1 : 0) == 0) {
            breach(label + ": its art is not drawn in the picture");
            // Without drawn art there is no position to measure cover or contrast from.
            continue;
        }
        if (copies + (selfDrawn ? 1 : 0) > 1)
            breach(label + ": its art is drawn " + std::to_string(copies + (selfDrawn ? 1 : 0)) +
                   " times (a copy would take a wrong tap)");
        // Counts copies in the picture only, because the clutter total it is taken from leaves the
        // grid out too.
        findableArt += static_cast<int>(copies);
        // When only the tap image shows the art, the index is one past the end: nothing in the
        // picture lies above it, and the search for what lies under starts at the last image
        // drawn.
        const std::size_t artIndex = copies ? arts->second.front() : drawn.size();

        // Visibility of the tap area: 12 x 12 samples; a sample is lost
        // under anything drawn above the art (icons a little inset: their
        // corners are transparent) or under a later object's tap area.
        std::vector<Quad> above;
        for (std::size_t k = artIndex + 1; k < drawn.size(); ++k)
            above.push_back(
                quadOf(drawn[k]->gameObject(),
                       drawn[k]->sprite.kind == engine::SpriteKind::Vector ? 0.12f : 0));
        // Later siblings in the grid are on top and would take the tap.
        for (std::size_t k = i + 1; k < n; ++k)
            above.push_back(quadOf(grid->child(k)));
        int clear = 0;
        constexpr int kSamples = 12;
        for (int v = 0; v < kSamples; ++v)
            for (int u = 0; u < kSamples; ++u) {
                // Samples sit at cell centres, from 1/24 to 23/24 of each side, so none falls on
                // the border. Of the 144, 87 clear ones pass (0.604) and 86 fail (0.597).
                const Vector2 p = tap.at((u + 0.5f) / kSamples, (v + 0.5f) / kSamples);
                clear += std::none_of(above.begin(), above.end(),
                                      [&](const Quad& q) { return q.contains(p); });
            }
        const float shown = static_cast<float>(clear) / (kSamples * kSamples);
        if (shown < kMinVisible)
            breach(label + fmt(": only %.0f%% of its tap area is uncovered (needs %.0f%%)",
                               shown * 100, kMinVisible * 100));

        // Contrast with what lies under the art's centre.
        const Image* art = copies ? drawn[artIndex] : find->imgSelf.get();
        const Vector2 centre = quadOf(art->gameObject()).centre();
        const Image* under = nullptr;
        // Walks down from just below the art, so the first hit is the topmost surface there; with
        // index 0 the loop doesn't run. Vector icons are passed over, which leaves the background
        // the art sits on.
        for (std::size_t k = artIndex; k-- > 0;)
            if (drawn[k]->sprite.kind != engine::SpriteKind::Vector &&
                quadOf(drawn[k]->gameObject()).contains(centre)) {
                under = drawn[k];
                break;
            }
        float a[3], b[3];
        // If either colour can't be averaged, as with an image backdrop, the contrast rule is not
        // applied.
        if (under && averageColour(*art, a) && averageColour(*under, b)) {
            // For example (200, 180, 60) on (180, 150, 40) differs by 20, 30 and 20, a distance of
            // about 41, which is below 60 and a breach.
            const float d =
                std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                          (a[2] - b[2]) * (a[2] - b[2]));
            if (d < kMinContrast)
                breach(label + fmt(": colour too close to what lies under it (%.0f, needs %.0f)", d,
                                   kMinContrast));
        }
    }
    // Near copies: an icon of a findable object's look-alike group.
    std::map<std::string, std::size_t> groupOf;
    // Keys are built in artKey's format so that they can be looked up directly. An icon listed in
    // two groups ends up in the later one.
    for (std::size_t g = 0; g < lookalikes.size(); ++g)
        for (const std::string& icon : lookalikes[g])
            groupOf["vector:" + iconSetPrefix(screen) + icon] = g;
    std::map<std::size_t, std::size_t> findableInGroup;  // group -> object
    for (std::size_t i = 0; i < n; ++i) {
        const auto* find = grid->child(i).getComponent<glintora::ItemInFind>();
        if (!find || !find->imgIcon)
            continue;
        const std::string key = artKey(find->imgIcon->sprite);
        const auto g = groupOf.find(key);
        if (g == groupOf.end())
            continue;
        const std::string label =
            "object " + std::to_string(i) + " (" + grid->child(i).name() + ")";
        // The first object of a group holds it, and each later one is reported against that first.
        if (auto [it, fresh] = findableInGroup.emplace(g->second, i); !fresh)
            breach(label + ": looks like object " + std::to_string(it->second));
        for (const Image* img : drawn) {
            const std::string other = artKey(img->sprite);
            const auto og = groupOf.find(other);
            // The object's own art is excluded because its copies were counted above. Another
            // findable's art does count, so two objects of one group can be reported here as well
            // as in the pairing check.
            if (other != key && og != groupOf.end() && og->second == g->second) {
                breach(label + ": a look-alike (" + other.substr(other.rfind(':') + 1) +
                       ") is in the picture");
                break;
            }
        }
    }

    int icons = 0;
    for (const Image* img : drawn)
        icons += img->sprite.kind == engine::SpriteKind::Vector;
    // With 30 vector icons in the picture, 10 of them the art of ten findable objects, the clutter
    // is 20.
    r.clutter = icons - findableArt;
    return r;
}

}  // namespace levelcheck
