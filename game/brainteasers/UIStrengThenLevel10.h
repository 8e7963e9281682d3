#pragma once

// Brain-teaser level 10: a bedroom with a sleeping man. Eight objects: 0
// and 1 findable from the start; 2 under the quilt (tap it away), 3 under
// the pillow (tap it aside; the man stirs, list_Sprite 0), 4 under the
// sheet (tappable once the quilt is gone); 5 in the locked box, opened by
// the key that shows once quilt and pillow are both gone (dropped within
// 80 world units); 6 in the wardrobe while it stands open; 7 in the taped
// box, cut open by the knife that falls out of the tapped pen box (80). A
// tap on the taped box shows for 3 s what it needs. The finale dims the
// room and the man sleeps on (list_Sprite 2, 3). `list_ItemDrag`: quilt,
// sheet, pillow, key, taped box, wardrobe, pen box, knife.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "game/brainteasers/UIStrengThenLevel.h"
#include "game/finditems/ItemDrags.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace glintora {

class UIStrengThenLevel10 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel10)
public:
    engine::Handle<engine::Image> quilt, sheet;
    engine::Handle<engine::RectTransform> pillow;
    engine::Vector3 pillowPos;
    engine::Handle<engine::Image> key;
    engine::Handle<engine::Image> box1, boxOpen1, box2, boxOpen2, showKnife;
    engine::Handle<engine::Image> door;
    engine::Vector3 wardrobeOpenPos;
    engine::Handle<engine::RectTransform> penbox;
    engine::Handle<engine::Image> penboxFall;
    engine::Handle<engine::RectTransform> knife;
    engine::Handle<engine::Image> man, bgmask;
    engine::Handle<engine::Button> itemInFind3, itemInFind4, itemInFind5, itemInFind6, itemInFind7,
        itemInFind8;
    bool isQuilt = false;
    bool isSheet = false;
    bool isPillow = false;
    bool isKey = false;
    bool isWardrobe = false;      // the wardrobe stands open
    bool isWardrobeOpen = false;  // a wardrobe fade is running
    bool isFall = false;          // the pen box has fallen
    bool isCut = false;           // the taped box is open
    bool isShowKnife = false;     // the knife picture is showing
    bool isPass = false;
    engine::Vector3 itemInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void QuiltClick(engine::Vector3 pos);
    void SheetClick(engine::Vector3 pos);
    void PillowClick(engine::Vector3 pos);
    void BoxClick(engine::Vector3 pos);
    void WardrobeClick(engine::Vector3 pos);
    void PenboxClick(engine::Vector3 pos);
    void BenginDrag(int id);
    void EndDrag(int id, engine::Vector3 pos);
    void SockTips();
    void CardTips();
    void BasketballTips();
    void LipTips();
    void PictureTips();
    void GameTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void RevealKey(bool fade);
    void CrossFade(engine::Image& from, engine::Image& to) const;
};

}  // namespace glintora
