#include "game/shell/UIBase.h"

#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"

namespace glintora {

using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

void UIBase::visitFields(engine::FieldVisitor& v) {
    v.field("Content", Content);
    v.field("canvasGroup", canvasGroup);
    v.field("uiOpenUIAniType", uiOpenUIAniType, kOpenNames);
    v.field("uiCloseUIAniType", uiCloseUIAniType, kCloseNames);
    v.field("AniTime", AniTime);
}

ChildFinder& UIBase::Children() {
    if (!children_) {
        // A window is created as a copy of its resource and named after it
        // only afterwards: the copy's suffix is not part of its name.
        std::string name = gameObject().name();
        constexpr std::string_view kCopy = "(Clone)";
        if (name.ends_with(kCopy))
            name.erase(name.size() - kCopy.size());
        children_.emplace(gameObject(), std::move(name));
    }
    return *children_;
}

const engine::Status& UIBase::CreateStatus() const {
    static const engine::Status kFine = engine::Status::success();
    return children_ ? children_->status() : kFine;
}

void UIBase::OnCreateUI() {
    if (!Content)
        Content = &transform();
    if (!canvasGroup) {
        canvasGroup = getComponent<engine::CanvasGroup>();
        if (!canvasGroup)
            canvasGroup = &gameObject().addComponent<engine::CanvasGroup>();
    }
    width = engine::Screen::width();
    height = engine::Screen::height();
}

void UIBase::onEnable() {
    // An exit left pending while the window was inactive is over: its
    // callbacks run now, and the entrance starts from the resting state.
    EndPendingExit();
    PlayEntrance();
    OnOpenUI();
}

void UIBase::onDisable() {
    // Hidden part-way through its entrance or exit (CloseUI, CloseAllUI, a
    // parent hidden): the window goes back to its resting state, so the
    // next entrance starts from it, and a pending close still calls back.
    // A window being destroyed calls nobody back.
    entrance_.kill(true);
    EndPendingExit(!gameObject().isDestroying());
    OnCloseUI();
}

void UIBase::PlayEntrance() {
    engine::RectTransform* content = Content.get();
    engine::CanvasGroup* group = canvasGroup.get();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    switch (uiOpenUIAniType) {
        case UIOpenUIAniType::None:
            break;
        case UIOpenUIAniType::PopIn:
            if (!content)
                break;
            content->setLocalScale({0, 0, 0});
            entrance_ = Tweens::scale(*content, Vector3{1, 1, 1}, AniTime);
            break;
        case UIOpenUIAniType::FadeIn:
            if (!group)
                break;
            group->alpha = 0;
            entrance_ = UITweens::fade(*group, 1, 1);
            break;
        case UIOpenUIAniType::MoveUpIn:
        case UIOpenUIAniType::MoveDownIn:
        case UIOpenUIAniType::MoveLeftIn:
        case UIOpenUIAniType::MoveRightIn: {
            if (!content)
                break;
            Vector3 start;
            if (uiOpenUIAniType == UIOpenUIAniType::MoveUpIn)
                start = {0, -h, 0};
            if (uiOpenUIAniType == UIOpenUIAniType::MoveDownIn)
                start = {0, h, 0};
            if (uiOpenUIAniType == UIOpenUIAniType::MoveLeftIn)
                start = {-w, 0, 0};
            if (uiOpenUIAniType == UIOpenUIAniType::MoveRightIn)
                start = {w, 0, 0};
            content->setLocalPosition(start);
            bool vertical = start.x == 0;
            entrance_ = vertical ? Tweens::localMoveY(*content, 0, AniTime)
                                 : Tweens::localMoveX(*content, 0, AniTime);
            break;
        }
    }
}

void UIBase::DoCloseUI(engine::Delegate<void()> callback) {
    if (closing_) {
        // Already on its way out (a second tap on a close button): the exit
        // under way ends it; a callback not already waiting runs with the
        // others, once.
        if (callback && !closeCallbacks_.contains(callback))
            closeCallbacks_.add(std::move(callback));
        return;
    }
    engine::RectTransform* content = Content.get();
    engine::CanvasGroup* group = canvasGroup.get();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // PopOut without Content and FadeOut without a canvas group do nothing.
    if ((uiCloseUIAniType == UICloseUIAniType::PopOut && !content) ||
        (uiCloseUIAniType == UICloseUIAniType::FadeOut && !group))
        return;
    closeCallbacks_.clear();
    closeCallbacks_.add(std::move(callback));
    // An entrance still running gives way: cut where it is when the exit
    // animates the same value (a pop-in reverses smoothly), finished first
    // when it animates another one (so nothing is left half-way).
    entrance_.kill(Animates(uiOpenUIAniType) != Animates(uiCloseUIAniType));
    if (uiCloseUIAniType == UICloseUIAniType::None) {
        closing_ = uiCloseUIAniType;
        FinishExit();
        return;
    }
    engine::TweenHandle tween;
    switch (uiCloseUIAniType) {
        case UICloseUIAniType::None:
            break;
        case UICloseUIAniType::PopOut:
            tween = Tweens::scale(*content, Vector3{0, 0, 0}, AniTime);
            break;
        case UICloseUIAniType::FadeOut:
            tween = UITweens::fade(*group, 0, 1);
            break;
        case UICloseUIAniType::MoveUpOut:
            tween = Tweens::localMoveY(*content, h, AniTime);
            break;
        case UICloseUIAniType::MoveDownOut:
            tween = Tweens::localMoveY(*content, -h, AniTime);
            break;
        case UICloseUIAniType::MoveLeftOut:
            tween = Tweens::localMoveX(*content, -w, AniTime);
            break;
        case UICloseUIAniType::MoveRightOut:
            tween = Tweens::localMoveX(*content, w, AniTime);
            break;
    }
    closing_ = uiCloseUIAniType;
    // The tween holds the content's (or group's) life, not the window's; the
    // window's own delegate does nothing once the window is gone.
    engine::Delegate<void()> done(this, &UIBase::FinishExit);
    exit_ = tween.onComplete([done] { done(); });
}

UIBase::Animated UIBase::Animates(UIOpenUIAniType type) {
    switch (type) {
        case UIOpenUIAniType::None:
            return Animated::Nothing;
        case UIOpenUIAniType::PopIn:
            return Animated::Scale;
        case UIOpenUIAniType::FadeIn:
            return Animated::Alpha;
        default:
            return Animated::Position;
    }
}

UIBase::Animated UIBase::Animates(UICloseUIAniType type) {
    switch (type) {
        case UICloseUIAniType::None:
            return Animated::Nothing;
        case UICloseUIAniType::PopOut:
            return Animated::Scale;
        case UICloseUIAniType::FadeOut:
            return Animated::Alpha;
        default:
            return Animated::Position;
    }
}

void UIBase::FinishExit() {
    if (!closing_)
        return;
    UICloseUIAniType kind = *closing_;
    closing_.reset();
    exit_ = {};
    // Taken first: a callback may close the window again.
    engine::MulticastDelegate<void()> callbacks = std::move(closeCallbacks_);
    closeCallbacks_.clear();
    gameObject().setActive(false);
    RestAfter(kind);
    callbacks();
}

void UIBase::EndPendingExit(bool callBack) {
    if (!closing_)
        return;
    UICloseUIAniType kind = *closing_;
    closing_.reset();
    exit_.kill();
    RestAfter(kind);
    engine::MulticastDelegate<void()> callbacks = std::move(closeCallbacks_);
    closeCallbacks_.clear();
    if (callBack)
        callbacks();
}

void UIBase::RestAfter(UICloseUIAniType kind) {
    switch (kind) {
        case UICloseUIAniType::None:
            break;
        case UICloseUIAniType::PopOut:
            if (Content)
                Content->setLocalScale({1, 1, 1});
            break;
        case UICloseUIAniType::FadeOut:
            if (canvasGroup)
                canvasGroup->alpha = 1;
            break;
        case UICloseUIAniType::MoveUpOut:
        case UICloseUIAniType::MoveDownOut:
        case UICloseUIAniType::MoveLeftOut:
        case UICloseUIAniType::MoveRightOut:
            if (Content)
                Content->setLocalPosition({0, 0, 0});
            break;
    }
}

void UIBase::OnPause() {
    if (canvasGroup)
        canvasGroup->blocksRaycasts = false;
}

void UIBase::OnResume() {
    if (canvasGroup)
        canvasGroup->blocksRaycasts = true;
}

void UIBase::onDestroy() {
    engine::Resources::unloadUnusedAssets();
}

}  // namespace glintora
