#pragma once

// The base of every window and level screen: an entrance animation each
// time the window becomes active, an animated exit on request (DoCloseUI),
// pause and resume of touch input, and the hooks derived windows override.
//
// OnCreateUI runs when the window is created (its awake); a derived window
// overrides it, calls UIBase::OnCreateUI first, then finds its children with
// Children() and wires its callbacks, all in that one place. OnOpenUI runs
// right after the entrance has started, OnCloseUI whenever the window is
// deactivated.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/MulticastDelegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/ChildFinder.h"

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
    // Plays the exit animation, then deactivates the window, puts what the
    // exit moved back to rest and calls `callback`, exactly once. Called
    // again while the exit runs, it starts nothing new (the callback joins
    // unless an equal one is waiting). A window hidden or shown before its
    // exit ends returns to rest and calls back at that moment.
    void DoCloseUI(engine::Delegate<void()> callback);
    // True from DoCloseUI until the exit has ended.
    bool IsClosing() const { return closing_.has_value(); }

    void visitFields(engine::FieldVisitor& v) override;

    // Success, or the first required child the window could not find when
    // it was created (see ChildFinder).
    const engine::Status& CreateStatus() const;

protected:
    // The finder for this window's children, named after the window.
    ChildFinder& Children();

    void awake() override { OnCreateUI(); }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    enum class Animated { Nothing, Scale, Alpha, Position };
    static Animated Animates(UIOpenUIAniType type);
    static Animated Animates(UICloseUIAniType type);
    void PlayEntrance();
    void FinishExit();
    void EndPendingExit(bool callBack = true);
    void RestAfter(UICloseUIAniType kind);
    std::optional<ChildFinder> children_;
    engine::TweenHandle entrance_;
    engine::TweenHandle exit_;
    std::optional<UICloseUIAniType> closing_;
    engine::MulticastDelegate<void()> closeCallbacks_;
};

}  // namespace glintora
