/*
 * Finds the images and the animator of the female opponent, dresses them from an atlas by skin key
 * and hands them to the round logic of MoraBase. SetData has to come before Init and the rounds,
 * since it sets the skinIndex from which Gesture makes its prefix. Layers and Gesture are built
 * anew for each call, so the base gets the current pointers and picture number.
 */
#include "game/opponents/MoraWomen.h"

#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/shell/ChildFinder.h"

namespace glintora {

void MoraWomen::awake() {
    selfGender = 0;
    // The path WomenShoulderJoint is asked for twice because two components of that one child are
    // needed, its Animator and its AnimatorEvent.
    ChildFinder(gameObject(), gameObject().name())
        .Required("", imgBody)
        .Required("imgHead", imgHead)
        .Required("imgJerkin", imgJerkin)
        .Required("imgKnickers", imgKnickers)
        .Required("imgUndies", imgUndies)
        .Required("WomenShoulderJoint", aniShoulderJoint)
        .Required("WomenShoulderJoint", WomenShoulderJoint)
        .Required("WomenShoulderJoint/imgArm1", imgArm1)
        .Required("WomenShoulderJoint/imgArm1/imgHands1", imgHands1)
        .Required("WomenShoulderJoint/imgArm1/imgSleeve", imgSleeve)
        .Required("imgBlanket/imgHand", imgHand)
        .Required("imgBlanket", imgBlanket)
        .Required("imgBlanket/imgArm", imgArm);
}

MoraBase::Parts MoraWomen::Layers() const {
    // The values fill Parts by position, so their order here must match the order MoraBase
    // expects.
    return {imgJerkin.get(),  imgKnickers.get(),      imgUndies.get(),
            imgArm1.get(),    imgHands1.get(),        imgSleeve.get(),
            imgBlanket.get(), aniShoulderJoint.get(), WomenShoulderJoint.get()};
}

std::string MoraWomen::Gesture() const {
    return std::to_string(skinIndex);
}

void MoraWomen::SetData(const std::string& index,
                        std::shared_ptr<const engine::SpriteAtlas> atlas) {
    spriteAtlas = std::move(atlas);
    const DataManager& data = DataManager::Instance();
    const int* picture = data.womenMoraIndex.Find(index);
    // A key without an entry falls back to picture 0, which makes the prefix "0".
    skinIndex = picture ? *picture : 0;
    const std::string p = std::to_string(skinIndex);
    const auto& name = data.CommonName;
    // Body, head and clothes are named by the skin key, arms and hands by the picture number, so
    // skins with the same number share their arm and hand pictures.
    Picture(imgBody.get(), index + name[2]);
    Picture(imgHead.get(), index + name[6]);
    Picture(imgJerkin.get(), index + name[3]);
    Picture(imgKnickers.get(), index + name[4]);
    Picture(imgUndies.get(), index + name[8]);
    Picture(imgArm1.get(), p + name[0]);
    // Skin "b" wears nothing on the gesture arm.
    if (index == "b") {
        if (imgSleeve)
            imgSleeve->gameObject().setActive(false);
    } else {
        Picture(imgSleeve.get(), index + name[1]);
    }
    Picture(imgHand.get(), p + name[5]);
    Picture(imgArm.get(), p + name[7]);
}

void MoraWomen::Init() {
    ResetOutfit(Layers(), Gesture());
}

void MoraWomen::RoundStart() {
    StartRound(Layers(), Gesture());
}

void MoraWomen::SetResult(int result, int isWin, std::function<void(int)> resultCallBack) {
    EndRound(Layers(), Gesture(), result, isWin, std::move(resultCallBack));
}

}  // namespace glintora
