/*
 * Judges a round and plays its outcome on the Parts a variant hands in. EndRound arms the relay
 * and starts the closing animation; the relayed step shows the gesture, waits a second, takes off
 * a layer if the opponent lost, and reports clotherNum. round_ ties this together: a start, an end
 * and a reset each raise it, and a waiting step that finds a different value from the one it
 * captured does nothing.
 */
#include "game/opponents/MoraBase.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/shell/TweenExt.h"

namespace glintora {

void MoraBase::SetResult(int, int, std::function<void(int)>) {}
void MoraBase::RoundStart() {}
void MoraBase::SetData(const std::string&, std::shared_ptr<const engine::SpriteAtlas>) {}
void MoraBase::Init() {}

// Judge(2, 1), paper against rock, gives 2. Differing numbers outside 1 to 3 count as the
// opponent's win.
int MoraBase::Judge(int player, int opponent) {
    if (player == opponent)
        return kDraw;
    // Each gesture beats the one before it in the cycle rock, paper, scissors.
    const bool playerWins = (player == kPaper && opponent == kRock) ||
                            (player == kScissors && opponent == kPaper) ||
                            (player == kRock && opponent == kScissors);
    return playerWins ? kOpponentLost : kOpponentWon;
}

}  // namespace glintora

namespace glintora {

namespace {

void Show(engine::Image* image, bool shown) {
    if (image)
        image->gameObject().setActive(shown);
}

}  // namespace

// On a missing atlas or name the image keeps its former picture.
void MoraBase::Picture(engine::Image* image, const std::string& name) const {
    if (!image)
        return;
    std::optional<engine::Sprite> sprite =
        spriteAtlas ? spriteAtlas->getSprite(name) : std::nullopt;
    if (!sprite) {
        engine::Log::error(gameObject().name() + ": no picture '" + name + "'");
        return;
    }
    image->sprite = std::move(*sprite);
}

void MoraBase::StartRound(const Parts& parts, const std::string& gesture) {
    ++round_;
    if (parts.animator)
        engine::Log::errorIfFailed(parts.animator->Play("ShoulderJoint"), gameObject().name());
    Picture(parts.hands1, gesture + "_1");
}

void MoraBase::EndRound(const Parts& parts, const std::string& gesture, int result, int isWin,
                        std::function<void(int)> resultCallBack) {
    const unsigned round = ++round_;
    engine::Handle<MoraBase> self(this);
    auto step = [self, parts, gesture, result, isWin, round, callback = std::move(resultCallBack)] {
        if (!self || self->round_ != round)
            return;
        // Later events of this animation change nothing; Init cancels the rest.
        const unsigned waiting = ++self->round_;
        self->Picture(parts.hands1, gesture + "_" + std::to_string(result));
        TweenExt::DoDelay(self->transform(), 1).onComplete([self, parts, isWin, callback, waiting] {
            if (!self || self->round_ != waiting)
                return;
            // The layer goes before the callback, which therefore gets the new count: 2 after a
            // first loss from 3.
            if (isWin > 1)
                self->LoseLayer(parts);
            if (callback)
                callback(self->clotherNum);
        });
    };
    // The relay gets this round's step before the animation plays, so its event cannot run an
    // earlier one.
    if (parts.relay)
        parts.relay->SetData(std::function<void()>(step));
    if (parts.animator)
        engine::Log::errorIfFailed(parts.animator->Play("EndOfGuessing"), gameObject().name());
}

// clotherNum picks the layer: 3 the jerkin with its sleeve, 2 the second, 1 the last, where the
// arm goes too and the cover appears.
void MoraBase::LoseLayer(const Parts& parts) {
    switch (clotherNum) {
        case 3:
            Show(parts.jerkin, false);
            Show(parts.sleeve, false);
            break;
        case 2:
            Show(parts.second, false);
            break;
        case 1:
            Show(parts.last, false);
            Show(parts.arm1, false);
            Show(parts.blanket, true);
            break;
        default:
            break;  // the cover already shows
    }
    // Runs in the default case as well, so a loss at 0 reports -1.
    --clotherNum;
}

void MoraBase::ResetOutfit(const Parts& parts, const std::string& gesture) {
    clotherNum = kLayers;
    ++round_;  // a round still running ends with nothing
    Picture(parts.hands1, gesture + "_1");
    for (engine::Image* shown : {parts.last, parts.second, parts.jerkin, parts.arm1, parts.sleeve})
        Show(shown, true);
    Show(parts.blanket, false);
}

}  // namespace glintora
