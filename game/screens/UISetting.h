#pragma once

// The settings pop-up, opened from the home window: music, sound and
// vibration switches, the language list, the player's hint count and the
// way to the feedback form. Switches act at once in memory; the record is
// written when the window closes. Choosing a language re-lays every open
// window (the OnLanguageChange event).
//
// Children: "BG/txtTitle", "BG/btnClose", "BG/bgBrainPower/txtBrainPower",
// "BG/toggleMusic", "BG/toggleSound", "BG/toggleVibration",
// "BG/dropdownLanguage", "BG/btnFeedback", "BG/btnFeedback/txtFeedback".

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UISetting : public UIBase {
    ENGINE_COMPONENT(UISetting)
public:
    static constexpr double kTitleText = 6;      // "SETTINGS"
    static constexpr double kFeedbackText = 33;  // "comment"
    // The language-table row of each position of the list (position =
    // PlayerData::curLanguage).
    static constexpr std::array<double, 11> kLanguageRows{21, 23, 22, 25, 27, 24,
                                                          28, 29, 30, 31, 32};
    static constexpr double kRussianRow = 26;

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Text> txtBrainPower;
    engine::Handle<engine::Toggle> toggleMusic;
    engine::Handle<engine::Toggle> toggleSound;
    engine::Handle<engine::Toggle> toggleVibration;
    engine::Handle<engine::Dropdown> dropdownLanguage;
    engine::Handle<engine::Button> btnFeedback;
    engine::Handle<engine::Text> txtFeedback;
    std::vector<std::string> list_tempOptions;
    // The list's caption, kept here while the list cannot show the language.
    engine::Handle<engine::Text> txtCaption;

    // The name of list position `index`, written in that language itself
    // (the row read in the column of the language it names).
    static std::string LanguageOption(int index);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override;
    void OnLanguageChange();
    // The language chosen in the list.
    void Change(int index);

    void OnMusic(bool isOn);
    void OnSound(bool isOn);
    void OnVibration(bool isOn);
    void OnFeedback();
    void OnClose();

protected:
    void onDestroy() override;

private:
    void FillOptions();
};

}  // namespace glintora
