#pragma once

// The heads-up display over every running level: the level label, the hint
// count, a progress bar with three star marks, and the home, stage-list,
// hint and skip buttons. Created the first time a level opens and re-used;
// it talks to the level only through the event bus and the level state on
// UIManager.
//
// Children (found by path when the window is created, all required):
// "BG/Top/btnHome", "BG/Top/btnStageChoose", "BG/Top/btnBgTips",
// "BG/Top/btnBgTips/txtTips", "BG/Top/txtLevel", "BG/Bottom/sldPrograss",
// "BG/Bottom/sldPrograss/trsStarGrid" (three holders, each with its star
// mark as first child), "BG/Bottom/btnTips", ".../btnTips/imgTips",
// ".../btnTips/imgbgNum", ".../btnTips/imgAd", "BG/Bottom/btnSkip",
// ".../btnSkip/trsBgSkipTips", ".../trsBgSkipTips/txtSkipTips".

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIMain : public UIBase {
    ENGINE_COMPONENT(UIMain)
public:
    static constexpr double kLevelText = 7;       // "Level"
    static constexpr double kNoAdvertText = 17;   // "No advertising"
    static constexpr double kNextLevelText = 49;  // "Be ready for next level!"
    static constexpr double kFindMoreText = 50;   // "Find XX items to unlock next level!"
    static constexpr float kPulseWait = 10;       // seconds after a level start
    static constexpr float kBubbleSeconds = 2;

    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::Button> btnStageChoose;
    engine::Handle<engine::Button> btnBgTips;
    engine::Handle<engine::Text> txtTips;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::Slider> sldPrograss;
    engine::Handle<engine::RectTransform> trsStarGrid;
    engine::Handle<engine::Button> btnTips;
    engine::Handle<engine::Image> imgTips;
    engine::Handle<engine::Image> imgbgNum;
    engine::Handle<engine::Image> imgAd;
    engine::Handle<engine::Button> btnSkip;
    engine::Handle<engine::RectTransform> trsBgSkipTips;
    engine::Handle<engine::Text> txtSkipTips;
    // The three star marks: the first child of each holder of trsStarGrid.
    std::vector<engine::Handle<engine::RectTransform>> goStars;

    engine::TweenHandle tipAni;
    bool isCanStarTipAni = false;
    bool isStopTipAni = false;
    // Slider value per found object in the bands up to one, two and three stars.
    float oneStarProportion = 0;
    float twoStarProportion = 0;
    float threeStarProportion = 0;

    void OnCreateUI() override;
    void OnOpenUI() override;

    void OnPlayerDataChange();
    void OnLanguegeChange();
    void StopBtnTipAni();
    void InitStage();
    void FoundItem();
    void BtnTipAni();

    void OnHome();
    void OnStageChoose();
    void OnHint();
    void OnSkip();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void OnIsOrganic();
    void ShowStars();
    void ShowBubble(const std::string& text);
    // The hint icon's endless breathing between 0.9 and 1.1.
    static engine::TweenHandle Breathe(engine::Transform& icon);
};

}  // namespace glintora
