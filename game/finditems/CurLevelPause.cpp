/*
 * Walks up from the given object to the window that holds it, tells that window to pause or
 * resume, then does the same for the HUD through the window manager. Either half is skipped when
 * its target is absent.
 */
#include "game/finditems/CurLevelPause.h"

#include "engine/scene/GameObject.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace glintora {

void CurLevelPause::Pause(const engine::GameObject& inLevel) {
    if (UIBase* level = inLevel.getComponentInParent<UIBase>())
        level->OnPause();
    if (UIManager* ui = UIManager::Instance())
        ui->PauseUIMain();
}

void CurLevelPause::Resume(const engine::GameObject& inLevel) {
    if (UIBase* level = inLevel.getComponentInParent<UIBase>())
        level->OnResume();
    if (UIManager* ui = UIManager::Instance())
        ui->ResumeUIMain();
}

}  // namespace glintora
