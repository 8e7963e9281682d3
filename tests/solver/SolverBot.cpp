/*
 * Plays a picture level by feeding pointer events to a running game and checking the manager, the
 * HUD and the picture after each one. BuildContent lays out a content folder and makes it the
 * resource root; Start then boots a game on it and sets `manager`, which the later steps read, so
 * both must have run before Play. Play expects its level to be open already and works in target
 * pixels, turning object rects into boxes to decide where to drag and tap. The resource root, the
 * SDK and the locale are process-wide, so TearDown resets them for the next test.
 */
#include "SolverBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "ContentLinks.h"
#include "ReturningPlayer.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/finditems/FindItemsComponents.h"
#include "game/finditems/FindItemsContent.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UIMain.h"
#include "game/shell/UIManager.h"

namespace solverbot {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using glintora::FindItemsContent;

namespace {

// The environment variable takes precedence over the path compiled in; "content" is appended to
// either.
fs::path Shipped() {
    const char* src = std::getenv("GLINTORA_SOURCE_DIR");
    return fs::path(src ? src : GLINTORA_TEST_SOURCE_DIR) / "content";
}

// An axis-aligned box in target pixels (x right, y down).
struct Box {
    Vector2 lo, hi;
    // The gap on each axis is 0 while p lies within the box's span, so the distance is 0 inside.
    // For a box from (10, 10) to (20, 20) and p = (23, 24) the gaps are 3 and 4, the distance 5.
    float distanceTo(Vector2 p) const {
        const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
        const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
        return std::sqrt(dx * dx + dy * dy);
    }
    // The margin shrinks the box on every side; a box narrower than twice the margin contains no
    // point.
    bool contains(Vector2 p, float margin) const {
        return p.x >= lo.x + margin && p.x <= hi.x - margin && p.y >= lo.y + margin &&
               p.y <= hi.y - margin;
    }
};

// The target-pixel box around an object's (possibly rotated) rect; the
// harness's target space is the world's, y flipped, origin at the top left.
Box TargetBox(const GameObject& o) {
    Vector3 c[4];
    o.transform().getWorldCorners(c);
    const float w = static_cast<float>(engine::Screen::width()) / 2;
    const float h = static_cast<float>(engine::Screen::height()) / 2;
    // Starts inside out, so that the first corner replaces both limits.
    Box b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
          {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& p : c) {
        // On a 1080 x 1920 screen the world's origin lands on (540, 960), and a corner at world y
        // = 960 on the top edge, y = 0.
        const Vector2 t{p.x + w, h - p.y};
        b.lo = {std::min(b.lo.x, t.x), std::min(b.lo.y, t.y)};
        b.hi = {std::max(b.hi.x, t.x), std::max(b.hi.y, t.y)};
    }
    return b;
}

}  // namespace

std::vector<Screen> Screens() {
    std::vector<Screen> out;
    // Adds a folder's screens unless one of the same folder and name is already listed, so the
    // order of the calls below decides which file wins. A missing directory adds nothing.
    auto add = [&](const std::string& folder, const fs::path& dir) {
        if (!fs::is_directory(dir))
            return;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json")
                files.push_back(e.path());
        // Directory iteration has no fixed order; sorting keeps the list the same from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string name = f.stem().string();
            const bool known = std::any_of(out.begin(), out.end(), [&](const Screen& s) {
                return s.folder == folder && s.name == name;
            });
            if (!known)
                out.push_back({folder, name, f});
        }
    };
    add("FindItems", Shipped() / "Prefabs/FindItems");
    // Samples go under the same folder name as the final pictures and come second, so a sample is
    // dropped where a final picture has its name.
    add("FindItems", Shipped() / "Prefabs/FindItemsSamples");
    add("SpecialLevels", Shipped() / "Prefabs/SpecialLevels");
    return out;
}

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.folder << "/" << s.name;
}

// The prefix is cut off by length alone, without being compared: "UIFindItemsLevel18" with the
// prefix "UIFindItemsLevel" gives 18. std::stod throws when no number follows.
double NumberOf(const std::string& name, const std::string& prefix) {
    return std::stod(name.substr(prefix.size()));
}

void SolverBot::BuildContent(const std::vector<std::string>& specials) {
    engine::Log::setConsoleLevel(std::nullopt);
    glintora::RegisterScreenComponents();
    glintora::RegisterFindItemsComponents();
    // One link per shipped file in folders of the test's own (ContentLinks.h):
    // a file added or replaced below the test's content folder stays there,
    // and a write through a link fails CTest's shipped-content check.
    const fs::path root = content.path() / "content";
    fs::create_directories(root / "Prefabs");
    auto link = [](const fs::directory_entry& e, const fs::path& to) {
        if (e.is_directory())
            gametest::LinkEachFile(e.path(), to);
        else
            fs::create_symlink(e.path(), to);
    };
    // Prefabs is left out here and built as a real folder, because two of its subfolders are
    // filled screen by screen below.
    for (const auto& e : fs::directory_iterator(Shipped()))
        if (e.path().filename() != "Prefabs")
            link(e, root / e.path().filename());
    for (const auto& e : fs::directory_iterator(Shipped() / "Prefabs")) {
        const std::string n = e.path().filename().string();
        if (n != "FindItems" && n != "SpecialLevels")
            link(e, root / "Prefabs" / n);
    }
    const bool allSpecials = std::find(specials.begin(), specials.end(), "*") != specials.end();
    for (const Screen& other : Screens()) {
        // Every find-items screen (the level map lists them), and the special screens asked for.
        const bool wanted =
            other.folder == "FindItems" || allSpecials ||
            std::find(specials.begin(), specials.end(), other.name) != specials.end();
        if (wanted) {
            fs::create_directories(root / "Prefabs" / other.folder);
            const fs::path link = root / "Prefabs" / other.folder / (other.name + ".json");
            // create_symlink throws if the path is taken, hence the check.
            if (!fs::exists(link))
                fs::create_symlink(other.file, link);
        }
    }
    engine::Resources::setRoot(root);
}

void SolverBot::TearDown() {
    // The game goes first, while the SDK and the content root it was started with are still in
    // place.
    harness.reset();
    devsdk::DevSdk::uninstall();
    engine::Resources::setRoot({});
    engine::Locale::resetOverride();
}

// Drops any earlier game first, so a test may call this more than once. A failed ASSERT only
// returns from here; a caller that must not go on without a game wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void SolverBot::Start(double unlocked) {
    harness.reset();
    devsdk::DevSdk::uninstall();
    harness = std::make_unique<gametest::GameHarness>(1080, 1920);
    glintora::PlayerData record;
    record.version = "0.9.0";  // an earlier version than this build's
    // With equal versions the record would no longer stand for a player who has just updated, so
    // the test stops.
    ASSERT_NE(record.version, engine::Application::version());
    record.isFirstLogin = false;
    record.IsFinishGuide = true;
    record.UnlockHightestFindItemsLevel = unlocked;
    ASSERT_TRUE(gametest::WriteReturningPlayer(record));
    engine::Locale::setOverride("en-US");
    devsdk::Settings settings;
    settings.initDelayMs = 0;
    // Needs the harness for its data folder, and comes before the scene is loaded so that the game
    // starts with the SDK installed.
    auto sdk = devsdk::DevSdk::install(settings, harness->dataDir(),
                                       std::make_shared<devsdk::SkipPresenter>(true, true));
    ASSERT_TRUE(sdk.ok()) << sdk.error().message;
    auto loaded = engine::Resources::loadScene("Scenes/Game", harness->scene());
    ASSERT_TRUE(loaded) << loaded.error().message;
    harness->step();
    manager = glintora::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
}

// Null when the screen is not in the manager's map, its entry is empty, or it has no "Content"
// object with the component. The pointer is not owned.
FindItemsContent* SolverBot::Engine(const std::string& screen) const {
    auto it = manager->uis.find(screen);
    if (it == manager->uis.end() || !it->second)
        return nullptr;
    GameObject* c = it->second->gameObject().find("Content");
    return c ? c->getComponent<FindItemsContent>() : nullptr;
}

bool SolverBot::InView(const GameObject& item, const GameObject& mask) const {
    const Box b = TargetBox(item);
    // Only the centre counts; a large object may still stick out. In a viewport spanning x from 0
    // to 1080 the centre must lie between 60 and 1020.
    return TargetBox(mask).contains((b.lo + b.hi) * 0.5f, 60);
}

void SolverBot::Pan(Vector2 from, Vector2 delta) {
    harness->pointerDown(from, 1);
    harness->step();
    const int moves = 8;
    for (int k = 1; k <= moves; ++k) {
        // Each position is worked out from the start, not from the last move, so the drag ends
        // exactly on from + delta. A delta of -600 moves 75 pixels a frame.
        harness->pointerMove(from + delta * (static_cast<float>(k) / moves), 1);
        harness->step();
    }
    harness->step(6);
    harness->pointerUp(from + delta, 1);
    harness->step(2);
}

// The fingers stay level and equally far from the centre, so their midpoint never moves. The zoom
// asked for is to / from: 300 to 600 widens the gap by 30 pixels a frame and asks for 2x.
void SolverBot::Pinch(Vector2 centre, float from, float to) {
    const Vector2 dx{1, 0};
    harness->pointerDown(centre - dx * (from / 2), 1);
    harness->pointerDown(centre + dx * (from / 2), 2);
    harness->step();
    for (int k = 1; k <= 10; ++k) {
        const float d = from + (to - from) * static_cast<float>(k) / 10;
        harness->pointerMove(centre - dx * (d / 2), 1);
        harness->pointerMove(centre + dx * (d / 2), 2);
        harness->step();
    }
    harness->pointerUp(centre - dx * (to / 2), 1);
    harness->pointerUp(centre + dx * (to / 2), 2);
    harness->step(2);
}

// Samples the viewport on a 20-pixel grid, keeps the points clear of edges and objects, and
// hit-tests them from the clearest down, so the first one accepted is the best on the grid.
std::optional<Vector2> SolverBot::BareSpot(const FindItemsContent& engine) const {
    // A finger is not a point: keep this far from every findable object and
    // from the viewport's and the picture's edges (target pixels).
    const float clear = 30;
    const float step = 20;
    GameObject& mask = engine.rectMask->gameObject();
    const Box view = TargetBox(mask);
    const Box picture = TargetBox(engine._t->gameObject());
    std::vector<Box> objects;
    for (const auto& item : engine.itemInFinds)
        if (item)
            objects.push_back(TargetBox(item->gameObject()));
    struct Candidate {
        Vector2 at;
        float clearance;
    };
    std::vector<Candidate> candidates;
    for (float y = view.lo.y + clear; y <= view.hi.y - clear; y += step)
        for (float x = view.lo.x + clear; x <= view.hi.x - clear; x += step) {
            const Vector2 p{x, y};
            if (!picture.contains(p, clear))
                continue;
            // With no objects this stays at the maximum and each point on the picture qualifies.
            float nearest = std::numeric_limits<float>::max();
            for (const Box& b : objects)
                nearest = std::min(nearest, b.distanceTo(p));
            if (nearest >= clear)
                candidates.push_back({p, nearest});
        }
    // Stable, so points of equal clearance keep their scan order and the choice is repeatable.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.clearance > b.clearance; });
    // Nothing drawn above the picture (the HUD, a prompt) may take the tap.
    for (const Candidate& c : candidates)
        if (harness->hitAt(c.at) == &mask)
            return c.at;
    return std::nullopt;
}

// Zooms in, makes one wrong tap, then finds the objects one by one and checks the counters after
// each. The level must be open and its picture ready. A failed ASSERT returns early and leaves the
// level unfinished.
void SolverBot::Play(const std::string& screenName) {
    FindItemsContent* engine = Engine(screenName);
    ASSERT_NE(engine, nullptr) << screenName << " has no picture engine";
    ASSERT_TRUE(engine->Ready());
    GameObject& mask = engine->rectMask->gameObject();
    const int total = static_cast<int>(engine->itemInFinds.size());
    ASSERT_EQ(total, manager->curLvTotalCount) << "objects against the level's count";
    auto hud = manager->GetUIComponent<glintora::UIMain>("UIMain", false);
    ASSERT_TRUE(hud);

    // Zoom in to 2x about the viewport's centre.
    Pinch(harness->targetPointOf(mask), 300, 600);
    EXPECT_NEAR(engine->_t->localScale().x, 2, 0.05) << "the pinch zooms";

    // One wrong tap, on a bare spot of the picture; where the view has none,
    // the picture is panned to another part.
    std::optional<Vector2> bare = BareSpot(*engine);
    // The drags add up: where the picture follows them fully, it sits at (300, 300), (-300, 300),
    // (-300, -300) and (300, -300) from its start, one part after another.
    const Vector2 away[] = {{300, 300}, {-600, 0}, {0, -600}, {600, 0}};
    for (const Vector2& delta : away) {
        if (bare)
            break;
        Pan(harness->targetPointOf(mask), delta);
        bare = BareSpot(*engine);
    }
    ASSERT_TRUE(bare) << "no bare picture to tap";
    harness->tapAt(*bare);
    harness->step();
    EXPECT_EQ(manager->curLevelFaultsTimes, 1) << "the wrong tap is counted";
    EXPECT_TRUE(engine->foundIds.empty()) << "and finds nothing";
    ASSERT_TRUE(manager->imgWrong);
    GameObject& mark = manager->imgWrong->gameObject();
    EXPECT_TRUE(mark.activeInHierarchy()) << "and marked";
    const Vector2 markAt = harness->targetPointOf(mark);
    EXPECT_LE(std::hypot(markAt.x - bare->x, markAt.y - bare->y), 2) << "where it was made";
    harness->advance(1.1f);

    int found = 0, pans = 0;
    // The game takes ids off this list as objects are found, so the last one is read afresh each
    // round. A find that does not register within 3 s ends the test, which keeps the loop from
    // running forever.
    while (!engine->needFoundIds.empty()) {
        const int i = engine->needFoundIds.back();  // from the last, so the strip must move
        SCOPED_TRACE("object " + std::to_string(i));
        GameObject& item = engine->itemInFinds[static_cast<std::size_t>(i)]->gameObject();
        // Drags the object towards the viewport's centre: from x = 900 to a centre at 540 the
        // delta is -360. Up to four drags, since one may not carry the picture far enough; an
        // object already in view needs none and adds nothing to `pans`.
        for (int tries = 0; tries < 4 && !InView(item, mask); ++tries, ++pans)
            Pan(harness->targetPointOf(mask),
                harness->targetPointOf(mask) - harness->targetPointOf(item));
        ASSERT_TRUE(InView(item, mask)) << "cannot pan the object into view";
        const Vector2 at = harness->targetPointOf(item);
        // Checked before the tap, so that a covered object fails here with its own message and not
        // as a find that never ended.
        ASSERT_EQ(harness->hitAt(at), &item) << "something else takes the tap on the object";
        harness->tapAt(at);
        ASSERT_TRUE(harness->advanceUntil(
            [&] { return static_cast<int>(engine->foundIds.size()) > found; }, 3))
            << "the find never ended";
        ++found;
        harness->step();
        EXPECT_EQ(manager->curLvFoundCount, found);
        const auto& entry = *engine->itemNeedFounds[static_cast<std::size_t>(i)];
        EXPECT_TRUE(entry.imgFound->gameObject().activeSelf()) << "the strip's check mark";
        // 540 is half the 1080-pixel width, which takes x as measured from the screen's centre.
        EXPECT_LE(std::abs(entry.iconPos().x), 540) << "the slot is on the screen";
        // The last find is left out because completing the level gives three stars, checked after
        // the loop. Before that, with thresholds of 5 and 8, the sixth find must show one star.
        if (found < total) {
            const int stars = found >= manager->curLvStarTwoCount   ? 2
                              : found >= manager->curLvStarOneCount ? 1
                                                                    : 0;
            EXPECT_EQ(manager->curStarCount, stars);
            EXPECT_EQ(hud.value()->goStars[0]->gameObject().activeSelf(), stars >= 1);
            EXPECT_EQ(hud.value()->goStars[1]->gameObject().activeSelf(), stars >= 2);
        }
        harness->advance(0.1f);
    }
    EXPECT_GT(pans, 0) << "at 2x some objects lie outside the viewport";
    EXPECT_EQ(manager->curStarCount, 3);
    // Still the one deliberate wrong tap: no tap on an object was counted as a fault.
    EXPECT_EQ(manager->curLevelFaultsTimes, 1);
    harness->step(2);
    EXPECT_TRUE(manager->GetUIActive("UILevelPass") || manager->GetUIActive("UIStageList"))
        << "the pass screen opens";
}

bool SolverBot::PressNext() {
    for (const char* path : {"UILevelPass/**/btnNext1", "UILevelPass/**/btnNext"}) {
        GameObject* next = harness->find(path);
        // The whole parent chain must be active, so a button left in a closed pass screen is
        // passed over.
        if (next && next->activeInHierarchy())
            return harness->tap(path);
    }
    return false;
}

bool SolverBot::AnswerPrompt() {
    if (!manager->GetUIActive("UIRate"))
        return false;
    // False here means the tap failed, so the caller cannot tell that from no prompt. The half
    // second runs either way.
    const bool closed = harness->tap("UIRate/**/btnClose");
    harness->advance(0.5f);
    return closed;
}

}  // namespace solverbot
