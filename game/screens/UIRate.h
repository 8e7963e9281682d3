#pragma once

// The rating prompt after a won level, shown at most once per player: one
// to five stars, then submit. Four or five stars ask the store's review
// prompt through the SDK; one to three open the feedback form. Submitting
// (or closing) remembers that the player was asked (isAppReviewed) and
// destroys the window.
//
// Children: "BG/txtTitle", "BG/txtTips", "BG/trsBtnStarsGrid" (one button
// per star, each one's first child the filled star), "BG/btnOk",
// "BG/btnOk/txtOk"; optional "BG/btnClose".

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIRate : public UIBase {
    ENGINE_COMPONENT(UIRate)
public:
    static constexpr double kTitleText = 18;  // "Hints"
    static constexpr double kTipsText = 35;   // "How would you rate this game"
    static constexpr double kOkText = 34;     // "Submit"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtTips;
    engine::Handle<engine::RectTransform> trsBtnStarsGrid;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Text> txtOk;
    engine::Handle<engine::Button> btnClose;
    std::vector<engine::Handle<engine::Button>> btnStars;
    std::vector<engine::Handle<engine::Image>> imgStars;
    int num = 0;

    void OnCreateUI() override;
    void OnOpenUI() override;
    // Shows `index` filled stars; submit needs at least one.
    void GetStars(int index);
    void OnOk();
    void OnClose();

protected:
    void onDestroy() override;

private:
    void Finish();
    void OnLanguageChange();
};

}  // namespace glintora
