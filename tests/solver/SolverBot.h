#pragma once

// The solver bot: plays find-items pictures and special screens of the
// shipped content through the real game (its scene, menus, HUD and input
// path), as a player would: it zooms in with a pinch, makes one wrong tap on
// a bare spot of the picture and checks the mark and the fault count, then
// for each object still to find pans the picture until the object is in
// view, taps it where it is drawn and checks the found count, the stars at
// each threshold, the HUD's star marks and the strip's check mark, and at
// the end the pass screen. The screen tests, the run of the first levels
// through the menus and the soak all drive this one fixture.
//
// Before the final pictures exist, the sample pictures stand in as the
// screens of their numbers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TempDir.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}
namespace glintora {
class FindItemsContent;
class UIManager;
}  // namespace glintora

namespace solverbot {

struct Screen {
    std::string folder;  // "FindItems" or "SpecialLevels"
    std::string name;    // "UIFindItemsLevel18"
    std::filesystem::path file;
};

// Every screen on hand, by its file; samples only where no final picture
// of that number exists.
std::vector<Screen> Screens();
// Test names and failures show the screen's name, not its bytes.
void PrintTo(const Screen& s, std::ostream* os);
// The number at the end of a screen name.
double NumberOf(const std::string& name, const std::string& prefix);

class SolverBot : public testing::Test {
protected:
    void SetUp() override { BuildContent({}); }
    void TearDown() override;

    // The shipped content with every find-items screen where the game looks
    // for them, and the special screens named in `specials` ("*": all).
    void BuildContent(const std::vector<std::string>& specials);

    // A returning player whose newest level is `unlocked`, on a record an
    // earlier version of the game wrote, the game started: start-up appends
    // the pictures on hand that the level map lacks as new levels, as for a
    // player who has just updated.
    void Start(double unlocked);

    glintora::FindItemsContent* Engine(const std::string& screen) const;

    // Plays the open level's screen `screenName` to its end.
    void Play(const std::string& screenName);

    // The pass screen's "next" button that shows, pressed; false when none shows.
    bool PressNext();
    // Answers a prompt that opened over the game (the rating window: "not
    // now"); true when there was one.
    bool AnswerPrompt();

    // Whether the object's centre lies in the viewport, away from its edges.
    bool InView(const engine::GameObject& item, const engine::GameObject& mask) const;
    // A one-finger drag by `delta` target pixels from `from`, held still
    // before lifting so the picture does not coast on.
    void Pan(engine::Vector2 from, engine::Vector2 delta);
    // Two fingers on `centre` spread from `from` to `to` apart (target px).
    void Pinch(engine::Vector2 centre, float from, float to);
    // A point of the viewport where a tap is a wrong tap: on the picture,
    // clear of every findable object (clutter drawn there is fine: it takes
    // no taps, so the tap reaches the picture's relay, which judges it), with
    // nothing above the picture taking it; the point farthest from the
    // findable objects. None when the viewport has no such point.
    std::optional<engine::Vector2> BareSpot(const glintora::FindItemsContent& engine) const;

    testsupport::TempDir content;
    std::unique_ptr<gametest::GameHarness> harness;
    glintora::UIManager* manager = nullptr;
};

}  // namespace solverbot
