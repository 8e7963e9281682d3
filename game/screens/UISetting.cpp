/*
 * Shows the player's stored preferences and writes each change straight back to the shared record.
 * Opening fills the controls from the record without raising their change events; after that the
 * handlers update the record and, for sound and music, the audio manager. A language choice is
 * stored and then broadcast, and this window redraws itself through the same event as the other
 * listeners. Saving to disk is left to OnClose.
 */
#include "game/screens/UISetting.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Language.h"
#include "game/core/LanguageTable.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UISetting";
// The volumes that "on" stands for. The record holds a volume rather than a flag, so the switches
// are read back as volume above zero.
constexpr float kSoundOn = 0.5f;
constexpr float kMusicOn = 1.0f;

}  // namespace

// The index picks both the row and the column: position 1 takes row 23 and reads it in column 1.
// An index outside the list or a missing row gives an empty string.
std::string UISetting::LanguageOption(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageRows.size()))
        return {};
    const Class_LanguageTable* row = LanguageTable::list().Find(kLanguageRows[index]);
    // Every name in its own script, whatever the interface language: a
    // player who cannot read the current one still finds their own.
    return row ? row->GetText(index) : std::string();
}

void UISetting::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/btnClose", btnClose)
             .Required("BG/bgBrainPower/txtBrainPower", txtBrainPower)
             .Required("BG/toggleMusic", toggleMusic)
             .Required("BG/toggleSound", toggleSound)
             .Required("BG/toggleVibration", toggleVibration)
             .Required("BG/dropdownLanguage", dropdownLanguage)
             .Required("BG/btnFeedback", btnFeedback)
             .Required("BG/btnFeedback/txtFeedback", txtFeedback)
             .Ok())
        return;
    // Remembered at creation because OnLanguageChange may later detach the caption from the list,
    // and needs this handle to put it back.
    txtCaption = dropdownLanguage->captionText;
    toggleSound->onValueChanged.add(this, &UISetting::OnSound);
    toggleMusic->onValueChanged.add(this, &UISetting::OnMusic);
    toggleVibration->onValueChanged.add(this, &UISetting::OnVibration);
    btnFeedback->onClick.add(this, &UISetting::OnFeedback);
    btnClose->onClick.add(this, &UISetting::OnClose);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UISetting::OnLanguageChange);
}

void UISetting::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UISetting::OnLanguageChange);
    UIBase::onDestroy();
}

// Adds one entry per language row even when a name is empty, since an entry's position must stay
// equal to the curLanguage value it stands for.
void UISetting::FillOptions() {
    list_tempOptions.clear();
    for (int i = 0; i < static_cast<int>(kLanguageRows.size()); ++i)
        list_tempOptions.push_back(LanguageOption(i));
}

void UISetting::OnOpenUI() {
    const PlayerData& record = DataManager::Instance().playerData;
    if (dropdownLanguage) {
        dropdownLanguage->clearOptions();
        FillOptions();
        dropdownLanguage->addOptions(list_tempOptions);
        // Set without notifying, so that showing the stored language is not taken for a new
        // choice.
        dropdownLanguage->setValueWithoutNotify(record.curLanguage);
        // Removed before it is added, so opening the window again without a close in between does
        // not make one choice run Change twice.
        dropdownLanguage->onValueChanged.remove(this, &UISetting::Change);
        dropdownLanguage->onValueChanged.add(this, &UISetting::Change);
    }
    if (txtBrainPower)
        txtBrainPower->text = engine::toDotNetString(record.TipsNum);
    // The switches show the record; setting them from it changes nothing.
    if (toggleSound)
        toggleSound->setIsOnWithoutNotify(record.soundVolum > 0);
    if (toggleMusic)
        toggleMusic->setIsOnWithoutNotify(record.musicVolum > 0);
    if (toggleVibration)
        toggleVibration->setIsOnWithoutNotify(record.isVibrate);
    OnLanguageChange();
}

void UISetting::OnCloseUI() {
    if (dropdownLanguage)
        dropdownLanguage->onValueChanged.remove(this, &UISetting::Change);
}

void UISetting::OnLanguageChange() {
    FillOptions();
    if (dropdownLanguage) {
        // The texts are replaced in place, which keeps the entries and their positions. The loop
        // stops at the shorter list, so it is harmless before the options have been filled.
        auto& options = dropdownLanguage->options();
        for (std::size_t i = 0; i < options.size() && i < list_tempOptions.size(); ++i)
            options[i].text = list_tempOptions[i];
        // The caption names the language in use. Russian is not offered in
        // the list (a Russian device picks it at the first start): the
        // caption says so instead of showing the nearest entry.
        const int current = DataManager::Instance().playerData.curLanguage;
        // With eleven rows, 0 to 10 are listed; -1 or 11 is not.
        const bool listed = current >= 0 && current < static_cast<int>(kLanguageRows.size());
        // For an unlisted language the list is given an empty caption handle, so the text written
        // below stays under this method's control. Returning to a listed language hands the
        // caption back.
        dropdownLanguage->captionText = listed ? txtCaption : engine::Handle<engine::Text>();
        if (listed) {
            dropdownLanguage->setValueWithoutNotify(current);
            dropdownLanguage->refreshShownValue();
        } else if (txtCaption) {
            const Class_LanguageTable* row = LanguageTable::list().Find(kRussianRow);
            txtCaption->text = row ? row->GetText(static_cast<int>(Language::RU)) : std::string();
        }
    }
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtFeedback)
        txtFeedback->text = ScreenText::Get(kFeedbackText, kOwner);
}

void UISetting::Change(int index) {
    OnLanguageChange();
    // Must be stored before the event goes out, because OnLanguageChange reads curLanguage from
    // the record. That handler moves the list without notifying, so the event does not lead back
    // into Change.
    DataManager::Instance().playerData.curLanguage = index;
    ScreenText::Report(ZorvelSDK::ZorvelApp::CustomEvent("Language", LanguageName(index)), kOwner);
    ScreenText::Report(EventManager::DispatchEvent(EventName::OnLanguageChange), kOwner);
}

// The record changes even when there is no audio manager, so the choice is kept for the save on
// closing.
void UISetting::OnSound(bool isOn) {
    PlayerData& record = DataManager::Instance().playerData;
    record.soundVolum = isOn ? kSoundOn : 0.0f;
    if (AudioManager* audio = AudioManager::Instance.get()) {
        audio->SoundVolume = record.soundVolum;
        if (isOn) {
            audio->OpenAllAudio();
        } else {
            // Closing every channel stops the music as well; the music
            // switch still says on, so the music goes on.
            audio->CloseAllAudio();
            if (record.musicVolum > 0)
                audio->PlayBGM();
        }
    }
}

void UISetting::OnMusic(bool isOn) {
    PlayerData& record = DataManager::Instance().playerData;
    record.musicVolum = isOn ? kMusicOn : 0.0f;
    if (AudioManager* audio = AudioManager::Instance.get()) {
        // The volume is handed over before playback starts or stops, so PlayBGM runs with the new
        // value already in place.
        audio->BgMusicVolume = record.musicVolum;
        if (isOn)
            audio->PlayBGM();
        else
            audio->StopBGM();
    }
}

void UISetting::OnVibration(bool isOn) {
    DataManager::Instance().playerData.isVibrate = isOn;
}

void UISetting::OnFeedback() {
    if (UIManager* manager = UIManager::Instance())
        ScreenText::Report(manager->OpenUI(UIName::UIFeedback, true), kOwner);
}

void UISetting::OnClose() {
    // The save is passed to DoCloseUI as a callback that captures nothing. It reads the record
    // when it runs and does not need the window to be alive.
    DoCloseUI([] {
        ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(),
                                                       DataManager::Instance().playerData),
                           kOwner);
    });
}

}  // namespace glintora
