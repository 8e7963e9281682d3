#pragma once

// A rock-paper-scissors opponent drawn from layered images: body, head, an
// arm that plays the gesture, three outfit layers and a cover. The screen
// that runs a match calls the four operations below; the base does nothing
// in any of them (MoraMan and MoraWomen draw the two characters).
//
// Gesture numbers: 1 rock (a closed fist, also the picture of the swing),
// 2 paper, 3 scissors. isWin: 0 the opponent won the round, 1 a draw, 2 (or
// more) the opponent lost it and takes off its next outfit layer.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "game/shell/AnimatorEvent.h"

namespace glintora {

class MoraBase : public engine::Component {
    ENGINE_COMPONENT(MoraBase)
public:
    static constexpr int kRock = 1;
    static constexpr int kPaper = 2;
    static constexpr int kScissors = 3;
    static constexpr int kOpponentWon = 0;
    static constexpr int kDraw = 1;
    static constexpr int kOpponentLost = 2;
    static constexpr int kLayers = 3;

    int selfGender = 0;
    // Outfit layers still worn: 3 down to 0, then below 0 once the cover shows.
    int clotherNum = kLayers;

    // Ends the round: the gesture `result` shows, and a second later the
    // outfit answers `isWin`; `resultCallBack` then gets the layers left.
    virtual void SetResult(int result, int isWin, std::function<void(int)> resultCallBack);
    // The arm swings with the neutral gesture.
    virtual void RoundStart();
    // Chooses the skin `index` (a one-letter key) and loads every picture.
    virtual void SetData(const std::string& index,
                         std::shared_ptr<const engine::SpriteAtlas> spriteAtlas);
    // Every layer back on, the cover away.
    virtual void Init();

    // Who wins a round of `player` against `opponent`, as the opponent's isWin.
    static int Judge(int player, int opponent);

    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;

protected:
    // The images the round and the outfit work on, as a variant names them.
    struct Parts {
        engine::Image* jerkin = nullptr;
        engine::Image* second = nullptr;
        engine::Image* last = nullptr;
        engine::Image* arm1 = nullptr;
        engine::Image* hands1 = nullptr;
        engine::Image* sleeve = nullptr;
        engine::Image* blanket = nullptr;
        engine::Animator* animator = nullptr;
        AnimatorEvent* relay = nullptr;
    };
    // The shared steps of the two variants; `gesture` is the prefix of the
    // gesture pictures (prefix + "_" + number).
    void StartRound(const Parts& parts, const std::string& gesture);
    void EndRound(const Parts& parts, const std::string& gesture, int result, int isWin,
                  std::function<void(int)> resultCallBack);
    void ResetOutfit(const Parts& parts, const std::string& gesture);
    // Sets `image` to the atlas picture `name`; a missing picture is logged.
    void Picture(engine::Image* image, const std::string& name) const;

private:
    void LoseLayer(const Parts& parts);
    // Each round's step runs once, however often its event fires.
    unsigned round_ = 0;
};

}  // namespace glintora
