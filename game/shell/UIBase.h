#pragma once

// The base of every window and level screen: an entrance animation each
// time the window becomes active, an animated exit on request (DoCloseUI),
// pause and resume of touch input, and the hooks derived windows override.
//
// OnCreateUI runs when the window is created (its awake); a derived window
// overrides it and calls UIBase::OnCreateUI first. OnOpenUI runs right after
// the entrance has started, OnCloseUI whenever the window is deactivated.

#include <array>
#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace glintora {

enum class UIOpenUIAniType {
    None = 0,
    PopIn = 1,
    FadeIn = 2,
    MoveUpIn = 3,
    MoveDownIn = 4,
    MoveLeftIn = 5,
    MoveRightIn = 6
};

enum class UICloseUIAniType {
    None = 0,
    PopOut = 1,
    FadeOut = 2,
    MoveUpOut = 3,
    MoveDownOut = 4,
    MoveLeftOut = 5,
    MoveRightOut = 6
};

class UIBase : public engine::Component {
    ENGINE_COMPONENT(UIBase)
public:
    static constexpr std::array<std::string_view, 7> kOpenNames{
        "None", "PopIn", "FadeIn", "MoveUpIn", "MoveDownIn", "MoveLeftIn", "MoveRightIn"};
    static constexpr std::array<std::string_view, 7> kCloseNames{
        "None", "PopOut", "FadeOut", "MoveUpOut", "MoveDownOut", "MoveLeftOut", "MoveRightOut"};

    engine::Handle<engine::RectTransform> Content;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    UIOpenUIAniType uiOpenUIAniType = UIOpenUIAniType::None;
    UICloseUIAniType uiCloseUIAniType = UICloseUIAniType::None;
    int width = 0;
    int height = 0;
    float AniTime = 0.3f;

    virtual void OnCreateUI();
    virtual void OnOpenUI() {}
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCloseUI() {}

    void DoCloseUI() { DoCloseUI(nullptr); }
    // Plays the exit animation, then deactivates the window and calls
    // `callback`.
    void DoCloseUI(std::function<void()> callback);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override { OnCreateUI(); }
    void onEnable() override;
    void onDisable() override { OnCloseUI(); }
    void onDestroy() override;

private:
    void PlayEntrance();
    engine::TweenHandle entrance_;
    engine::TweenHandle exit_;
};

}  // namespace glintora
