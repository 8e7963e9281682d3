#pragma once

// The seeded random player of every brain-teaser level: it plays a fixed
// number of random actions from the level's table (taps anywhere and on
// the scene's devices, drags of its movable things to anywhere or to their
// targets, hints, waits of random length, in any order and at any moment,
// animations included), checking after each that the screen is still open
// and that no found object is lost, and then hands over to the level's
// solution, which must still finish: a state from which a required object
// can no longer be unlocked fails the test. A failure names the action it
// came in (number, kind, what was done); the solution's failure lists
// every action played before it, so a dead end reads as the way into it.
//
// A level's table is its moves in a fixed order: the player draws a move's
// index from the seed, then the move draws whatever it needs (a point, an
// object, a target) from the same seed.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TeaserFixture.h"

namespace teasertest {

// The seeds each level is played with.
inline auto RandomSeeds() {
    return testing::Values(1u, 2u, 3u);
}

class RandomPlayer {
public:
    static constexpr int kActions = 200;

    struct Move {
        std::string what;
        std::function<void()> play;
    };

    RandomPlayer(TeaserTest& test, unsigned seed) : test_(test), rng_(seed) {}

    // A number in [0, n).
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    // A world point inside the picture, below the HUD's top bar (whose
    // buttons leave the level).
    Vector3 Anywhere();

    // The moves every level's table has.
    Move TapAnywhere();
    Move DragAnywhere();               // from anywhere to anywhere
    Move TapAnItem(int items);         // on one of the first `items` objects
    Move BuyAHint();                   // the HUD's hint button
    Move Wait(int longestHundredths);  // up to that many hundredths of a second

    // Plays the table on the open level, then `solve`, which must pass it.
    void Play(const std::vector<Move>& moves, const std::function<bool()>& solve);

private:
    TeaserTest& test_;
    std::mt19937 rng_;
};

}  // namespace teasertest
