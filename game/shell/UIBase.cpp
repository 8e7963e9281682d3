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
    // An exit still pending from before the window was last hidden would
    // hide it again right after this entrance.
    exit_.kill();
    PlayEntrance();
    OnOpenUI();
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

void UIBase::DoCloseUI(std::function<void()> callback) {
    engine::Handle<UIBase> self(this);
    auto finish = [self, callback](auto reset) {
        if (!self)
            return;
        self->gameObject().setActive(false);
        reset(*self);
        if (callback)
            callback();
    };
    engine::RectTransform* content = Content.get();
    engine::CanvasGroup* group = canvasGroup.get();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    switch (uiCloseUIAniType) {
        case UICloseUIAniType::None:
            finish([](UIBase&) {});
            break;
        case UICloseUIAniType::PopOut:
            if (!content)
                break;
            exit_ = Tweens::scale(*content, Vector3{0, 0, 0}, AniTime).onComplete([finish] {
                finish([](UIBase& b) {
                    if (b.Content)
                        b.Content->setLocalScale({1, 1, 1});
                });
            });
            break;
        case UICloseUIAniType::FadeOut:
            if (!group)
                break;
            exit_ = UITweens::fade(*group, 0, 1).onComplete([finish] {
                finish([](UIBase& b) {
                    if (b.canvasGroup)
                        b.canvasGroup->alpha = 1;
                });
            });
            break;
        case UICloseUIAniType::MoveUpOut:
        case UICloseUIAniType::MoveDownOut:
        case UICloseUIAniType::MoveLeftOut:
        case UICloseUIAniType::MoveRightOut: {
            if (!content)
                break;
            auto reset = [finish] {
                finish([](UIBase& b) {
                    if (b.Content)
                        b.Content->setLocalPosition({0, 0, 0});
                });
            };
            if (uiCloseUIAniType == UICloseUIAniType::MoveUpOut)
                exit_ = Tweens::localMoveY(*content, h, AniTime).onComplete(reset);
            if (uiCloseUIAniType == UICloseUIAniType::MoveDownOut)
                exit_ = Tweens::localMoveY(*content, -h, AniTime).onComplete(reset);
            if (uiCloseUIAniType == UICloseUIAniType::MoveLeftOut)
                exit_ = Tweens::localMoveX(*content, -w, AniTime).onComplete(reset);
            if (uiCloseUIAniType == UICloseUIAniType::MoveRightOut)
                exit_ = Tweens::localMoveX(*content, w, AniTime).onComplete(reset);
            break;
        }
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
