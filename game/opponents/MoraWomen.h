#pragma once

// The female opponent. Children found when the component is created (the
// body is the object's own image): "imgHead", "imgJerkin" (outer layer),
// "imgKnickers" (second layer), "imgUndies" (last layer), "WomenShoulderJoint"
// (the animator with the states "ShoulderJoint" and "EndOfGuessing", and
// the AnimatorEvent relay), its "imgArm1" with "imgHands1" (the gesture)
// and "imgSleeve", "imgBlanket/imgHand" (the resting hand), "imgBlanket" (the cover)
// and "imgBlanket/imgArm". skinIndex is the picture number of the key
// (DataManager::womenMoraIndex).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "game/opponents/MoraBase.h"
#include "game/shell/AnimatorEvent.h"

namespace glintora {

class MoraWomen : public MoraBase {
    ENGINE_COMPONENT(MoraWomen)
public:
    engine::Handle<engine::Image> imgBody;
    engine::Handle<engine::Image> imgHead;
    engine::Handle<engine::Image> imgJerkin;
    engine::Handle<engine::Image> imgKnickers;
    engine::Handle<engine::Image> imgUndies;
    engine::Handle<engine::Image> imgArm1;
    engine::Handle<engine::Image> imgHands1;
    engine::Handle<engine::Image> imgSleeve;
    engine::Handle<engine::Image> imgHand;
    engine::Handle<engine::Image> imgBlanket;
    engine::Handle<engine::Image> imgArm;
    engine::Handle<engine::Animator> aniShoulderJoint;
    engine::Handle<AnimatorEvent> WomenShoulderJoint;
    int skinIndex = 0;

    void SetResult(int result, int isWin, std::function<void(int)> resultCallBack) override;
    void RoundStart() override;
    void SetData(const std::string& index,
                 std::shared_ptr<const engine::SpriteAtlas> atlas) override;
    void Init() override;

protected:
    void awake() override;

private:
    Parts Layers() const;
    // The prefix of the gesture pictures.
    std::string Gesture() const;
};

}  // namespace glintora
