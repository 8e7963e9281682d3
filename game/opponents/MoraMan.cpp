/*
 * Maps the man's child objects to the Parts that the base class works on and forwards the round
 * operations to its shared steps. SetData has to come before Init or a round, because the atlas
 * and the prefix of the gesture pictures come from it.
 */
#include "game/opponents/MoraMan.h"

#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/shell/ChildFinder.h"

namespace glintora {

void MoraMan::awake() {
    selfGender = 1;
    // The shoulder joint is looked up twice, once for its Animator and once for its AnimatorEvent.
    ChildFinder(gameObject(), gameObject().name())
        .Required("", imgBody)
        .Required("imgHead", imgHead)
        .Required("imgJerkin", imgJerkin)
        .Required("imgPants", imgPants)
        .Required("imgBriefs", imgBriefs)
        .Required("ManShoulderJoint", aniShoulderJoint)
        .Required("ManShoulderJoint", ManShoulderJoint)
        .Required("ManShoulderJoint/imgArm1", imgArm1)
        .Required("ManShoulderJoint/imgArm1/imgHands1", imgHands1)
        .Required("ManShoulderJoint/imgArm1/imgSleeve", imgSleeve)
        .Required("imgHand", imgHand)
        .Required("imgBlanket", imgBlanket)
        .Required("imgBlanket/imgArm", imgArm);
}

MoraBase::Parts MoraMan::Layers() const {
    // Must follow the field order of Parts; two swapped images would still compile.
    return {imgJerkin.get(),  imgPants.get(),         imgBriefs.get(),
            imgArm1.get(),    imgHands1.get(),        imgSleeve.get(),
            imgBlanket.get(), aniShoulderJoint.get(), ManShoulderJoint.get()};
}

std::string MoraMan::Gesture() const {
    return skinIndex;
}

void MoraMan::SetData(const std::string& index, std::shared_ptr<const engine::SpriteAtlas> atlas) {
    // Stored first, since Picture reads this member.
    spriteAtlas = std::move(atlas);
    skinIndex = index;
    // A picture's name is the skin key followed by an entry of this list, which needs at least
    // nine entries (0 to 8).
    const auto& name = DataManager::Instance().CommonName;
    Picture(imgBody.get(), index + name[2]);
    Picture(imgHead.get(), index + name[6]);
    Picture(imgJerkin.get(), index + name[3]);
    Picture(imgPants.get(), index + name[4]);
    Picture(imgBriefs.get(), index + name[8]);
    Picture(imgArm1.get(), index + name[0]);
    Picture(imgSleeve.get(), index + name[1]);
    Picture(imgHands1.get(), index + name[5]);
    Picture(imgArm.get(), index + name[7]);
}

void MoraMan::Init() {
    ResetOutfit(Layers(), Gesture());
}

void MoraMan::RoundStart() {
    StartRound(Layers(), Gesture());
}

void MoraMan::SetResult(int result, int isWin, std::function<void(int)> resultCallBack) {
    EndRound(Layers(), Gesture(), result, isWin, std::move(resultCallBack));
}

}  // namespace glintora
