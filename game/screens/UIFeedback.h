#pragma once

// The feedback form: a free-text comment, sent as the analytics event
// "Feedback" (an empty comment too) and nowhere else.
//
// Children: "BG/txtTitle", "BG/btnClose", "BG/btnSubmit",
// "BG/inputComment", "BG/btnSubmit/txtSubmit".

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIFeedback : public UIBase {
    ENGINE_COMPONENT(UIFeedback)
public:
    static constexpr double kTitleText = 33;   // "comment"
    static constexpr double kSubmitText = 34;  // "Submit"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnSubmit;
    engine::Handle<engine::InputField> inputComment;
    engine::Handle<engine::Text> txtSubmit;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnClose();
    void OnSubmit();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
};

}  // namespace glintora
