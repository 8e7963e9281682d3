/*
 * Turns failed lookups and statuses into log lines so that windows can carry on without handling
 * errors themselves, and forwards music pauses to the audio manager.
 */
#include "game/screens/ScreenText.h"

#include "engine/core/Log.h"
#include "game/core/AudioManager.h"
#include "game/core/Tool.h"

namespace glintora {

std::string ScreenText::Get(double id, std::string_view owner) {
    auto text = Tool::GetLanguageStr(id);
    if (!text) {
        engine::Log::error(std::string(owner) + ": " + text.error().message);
        return {};
    }
    return text.value();
}

void ScreenText::Report(const engine::Status& status, std::string_view owner) {
    if (!status)
        engine::Log::error(std::string(owner) + ": " + status.error().message);
}

// Does nothing while no AudioManager exists; ResumeMusic makes the same check.
void ScreenText::PauseMusic() {
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PauseAudio(0);
}

void ScreenText::ResumeMusic() {
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->ResumeAudio(0);
}

}  // namespace glintora
