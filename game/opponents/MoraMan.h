#pragma once

// The male opponent. Children found when the component is created (the
// body is the object's own image): "imgHead", "imgJerkin" (outer layer),
// "imgPants" (second layer), "imgBriefs" (last layer), "ManShoulderJoint"
// (the animator with the states "ShoulderJoint" and "EndOfGuessing", and
// the AnimatorEvent relay), its "imgArm1" with "imgHands1" (the gesture)
// and "imgSleeve", "imgHand" (the resting hand), "imgBlanket" (the cover)
// and "imgBlanket/imgArm". skinIndex is the skin key itself.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "game/opponents/MoraBase.h"
#include "game/shell/AnimatorEvent.h"

namespace glintora {

class MoraMan : public MoraBase {
    ENGINE_COMPONENT(MoraMan)
public:
    engine::Handle<engine::Image> imgBody;
    engine::Handle<engine::Image> imgHead;
    engine::Handle<engine::Image> imgJerkin;
    engine::Handle<engine::Image> imgPants;
    engine::Handle<engine::Image> imgBriefs;
    engine::Handle<engine::Image> imgArm1;
    engine::Handle<engine::Image> imgHands1;
    engine::Handle<engine::Image> imgSleeve;
    engine::Handle<engine::Image> imgHand;
    engine::Handle<engine::Image> imgBlanket;
    engine::Handle<engine::Image> imgArm;
    engine::Handle<engine::Animator> aniShoulderJoint;
    engine::Handle<AnimatorEvent> ManShoulderJoint;
    std::string skinIndex;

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
