#include "RandomPlayer.h"

#include <sstream>

namespace teasertest {

Vector3 RandomPlayer::Anywhere() {
    // Braced: x is drawn before y.
    return Vector3{static_cast<float>(Pick(1040) - 520), static_cast<float>(Pick(1160) - 600), 0};
}

RandomPlayer::Move RandomPlayer::TapAnywhere() {
    return {"tap anywhere", [this] { test_.TapWorld(Anywhere()); }};
}

RandomPlayer::Move RandomPlayer::DragAnywhere() {
    return {"drag anywhere", [this] {
                // The end is drawn before the start, in named steps: the
                // order of a call's arguments is the compiler's, and a seed
                // must play the same way under every compiler.
                const Vector3 to = Anywhere();
                const Vector3 from = Anywhere();
                test_.DragWorld(from, to);
            }};
}

RandomPlayer::Move RandomPlayer::TapAnItem(int items) {
    return {"tap an object", [this, items] { test_.TapItem(Pick(items)); }};
}

RandomPlayer::Move RandomPlayer::BuyAHint() {
    return {"buy a hint", [this] { test_.BuyHint(); }};
}

RandomPlayer::Move RandomPlayer::Wait(int longestHundredths) {
    return {"wait", [this, longestHundredths] {
                test_.harness->advance(static_cast<float>(Pick(longestHundredths)) / 100);
            }};
}

void RandomPlayer::Play(const std::vector<Move>& moves, const std::function<bool()>& solve) {
    ASSERT_FALSE(moves.empty());
    ASSERT_NE(test_.frame, nullptr) << "no level is open";
    const engine::Handle<glintora::StrengThenContent> alive(test_.frame);
    std::size_t left = test_.frame->needFoundIds.size();
    std::ostringstream played;
    for (int action = 0; action < kActions && !test_.Passed(); ++action) {
        const int kind = Pick(static_cast<int>(moves.size()));
        const Move& move = moves[static_cast<std::size_t>(kind)];
        SCOPED_TRACE(testing::Message()
                     << "action " << action << " kind " << kind << ": " << move.what);
        move.play();
        ASSERT_TRUE(alive) << "the level screen is still open";
        ASSERT_LE(test_.frame->needFoundIds.size(), left) << "found objects stay found";
        left = test_.frame->needFoundIds.size();
        played << "\n  " << action << " kind " << kind << ": " << move.what << " (" << left
               << " left to find)";
    }
    // After a pass the screen may be gone: then nothing is left to find.
    const bool solved = solve();
    const std::size_t unfound = alive ? test_.frame->needFoundIds.size() : 0;
    EXPECT_TRUE(solved) << "the solution still finishes (it stopped with " << unfound
                        << " left to find) after the random actions:" << played.str();
}

}  // namespace teasertest
