/*
 * Fills the home window's texts from the language table and the player record, and turns its
 * buttons into calls on UIManager. The mode cards go through CloseThen and act after the closing,
 * while settings, shop and VIP open their windows directly. The account path runs from SdkLogin
 * through the SDK's answer and the event queue to Login, then refreshes the texts. The record in
 * DataManager is the shared state: OnOrganic, SdkLogin and PlayLevel write it, and
 * OnLanguageChange shows it.
 */
#include "game/screens/UIHome.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/sdk/OnLoginListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

// A failed lookup is logged and gives an empty string, so the label goes blank instead of keeping
// its previous text.
std::string Text(double id) {
    auto text = Tool::GetLanguageStr(id);
    if (!text) {
        engine::Log::error("UIHome: " + text.error().message);
        return {};
    }
    return text.value();
}

}  // namespace

void UIHome::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("txtVersion", txtVersion);
    v.field("txtLogo", txtLogo);
    v.field("btnEasy", btnEasy);
    v.field("txtEasy", txtEasy);
    v.field("txtLevel", txtLevel);
    v.field("btnLogin", btnLogin);
    v.field("btnSetting", btnSetting);
    v.field("btnShop", btnShop);
    v.field("btnVip", btnVip);
    v.field("btnStageList", btnStageList);
    v.field("txtStageList", txtStageList);
    v.field("btnSpecialMode", btnSpecialMode);
    v.field("txtSpecialMode", txtSpecialMode);
    v.field("btnHard", btnHard);
    v.field("txtHard", txtHard);
    v.field("btnMora", btnMora);
    v.field("txtMora", txtMora);
}

void UIHome::OnCreateUI() {
    UIBase::OnCreateUI();
    // The resource sets the references; the texts and the play button are
    // what the window is for, the log-in control may be left out.
    constexpr std::string_view cards = "Content/Carousel/Viewport/Cards/";
    // Prefixes a card's path: "btnEasy" becomes "Content/Carousel/Viewport/Cards/btnEasy".
    const auto at = [&](std::string_view rest) { return std::string(cards) + std::string(rest); };
    // When a required child is missing, no click handler or event is registered. A missing
    // optional one just leaves its handle null, hence the checks before those handlers are added.
    if (!Children()
             .Required("txtVersion", txtVersion)
             .Required("Content/txtLogo", txtLogo)
             .Required(at("btnEasy"), btnEasy)
             .Required(at("btnEasy/txtEasy"), txtEasy)
             .Required(at("btnEasy/txtLevel"), txtLevel)
             .Required(at("btnStageList"), btnStageList)
             .Required(at("btnStageList/txtStageList"), txtStageList)
             .Required(at("btnSpecialMode"), btnSpecialMode)
             .Required(at("btnSpecialMode/txtSpecialMode"), txtSpecialMode)
             .Required(at("btnHard"), btnHard)
             .Required(at("btnHard/txtHard"), txtHard)
             .Optional("btnSetting", btnSetting)
             .Optional("btnShop", btnShop)
             .Optional("btnVip", btnVip)
             .Optional("btnLogin", btnLogin)
             .Optional(at("btnMora"), btnMora)
             .Optional(at("btnMora/txtMora"), txtMora)
             .Ok())
        return;
    btnEasy->onClick.add(this, &UIHome::OnPlay);
    btnStageList->onClick.add(this, &UIHome::OnStageList);
    btnSpecialMode->onClick.add(this, &UIHome::OnSpecialMode);
    btnHard->onClick.add(this, &UIHome::OnHard);
    if (btnSetting)
        btnSetting->onClick.add(this, &UIHome::OnSetting);
    if (btnShop)
        btnShop->onClick.add(this, &UIHome::OnShop);
    if (btnVip)
        btnVip->onClick.add(this, &UIHome::OnVip);
    if (btnLogin)
        btnLogin->onClick.add(this, &UIHome::SdkLogin);
    if (btnMora)
        btnMora->onClick.add(this, &UIHome::OnMora);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
    // Uses the language handler as well, because the level number and the VIP button depend on the
    // player record.
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIHome::OnLanguageChange);
    EventManager::AddEvent(EventName::IsOrganic, this, &UIHome::OnOrganic);
}

// Each removal has to name the same event, object and method as its AddEvent in OnCreateUI, or a
// listener for a destroyed window would remain.
void UIHome::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIHome::OnLanguageChange);
    EventManager::RemoveEvent(EventName::IsOrganic, this, &UIHome::OnOrganic);
    UIBase::onDestroy();
}

void UIHome::OnOrganic() {
    // The attribution has arrived: a player without server credentials
    // takes the advertising id as both.
    PlayerData& record = DataManager::Instance().playerData;
    // A name already set, from an earlier run or from the SDK log-in, is not overwritten.
    if (!record.UserName.empty())
        return;
    record.UserName = record.adid;
    record.Password = record.adid;
    // A failed save is only logged, and the new name and password stay in the record in memory.
    engine::Status saved = Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
    if (!saved)
        engine::Log::error("UIHome: " + saved.error().message);
}

void UIHome::onEnable() {
    if (UIManager* manager = UIManager::Instance()) {
        auto it = manager->uis.find(UIName::UIHome);
        // An entry with a null window counts as absent and is filled in. A live window already
        // registered under the name keeps its place.
        if (it == manager->uis.end() || !it->second)
            manager->uis[std::string(UIName::UIHome)] = this;
    }
    UIBase::onEnable();  // the entrance, then OnOpenUI with the texts
}

void UIHome::OnOpenUI() {
    if (txtVersion)
        txtVersion->text = engine::Application::version();
    // Run at each opening, so the texts, level number and VIP button match the current language
    // and record.
    OnLanguageChange();
}

void UIHome::OnLanguageChange() {
    const PlayerData& record = DataManager::Instance().playerData;
    if (txtLogo)
        txtLogo->text = Text(kLogoText);
    if (txtEasy)
        txtEasy->text = Text(kEasyText);
    if (txtHard)
        txtHard->text = Text(kHardText);
    if (txtStageList)
        txtStageList->text = Text(kLevelText);
    if (txtSpecialMode)
        txtSpecialMode->text = Text(kSpecialText);
    if (txtMora)
        txtMora->text = Text(kMoraText);
    if (btnVip)
        btnVip->gameObject().setActive(!record.isVip);
    // The word is the one on the stage list card: with level 12 unlocked and the text "Level",
    // this reads "Level 12".
    if (txtLevel)
        txtLevel->text =
            Text(kLevelText) + " " + engine::toDotNetString(record.UnlockHightestFindItemsLevel);
}

// The action runs from the closing's callback, through a handle, and is dropped if the window has
// been destroyed by then. It takes no arguments, so each kind of stage list has its own small
// method to pass here.
void UIHome::CloseThen(void (UIHome::*action)()) {
    engine::Handle<UIHome> self(this);
    DoCloseUI([self, action] {
        if (self)
            ((*self.get()).*action)();
    });
}

void UIHome::OnPlay() {
    CloseThen(&UIHome::PlayLevel);
}
void UIHome::OnStageList() {
    CloseThen(&UIHome::ShowNormalList);
}
void UIHome::OnSpecialMode() {
    CloseThen(&UIHome::ShowSpecialList);
}
void UIHome::OnHard() {
    CloseThen(&UIHome::ShowHardList);
}
void UIHome::OnMora() {
    CloseThen(&UIHome::ShowMora);
}
void UIHome::ShowMora() {
    if (UIManager* manager = UIManager::Instance())
        (void)manager->OpenUI(UIName::UIChooseMoraGender, true);  // failures are logged there
}
void UIHome::ShowNormalList() {
    OpenStageList(LevelType::Normal);
}
void UIHome::ShowSpecialList() {
    OpenStageList(LevelType::Special);
}
void UIHome::ShowHardList() {
    OpenStageList(LevelType::Strengthen);
}

void UIHome::OpenStageList(LevelType type) {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // OpenUI receives only a name and a flag, so the kind of list travels in curLevelType and has
    // to be set first.
    manager->curLevelType = type;
    (void)manager->OpenUI(UIName::UIStageList, true);  // failures are logged there
}

// Unlike the mode cards, this and the next two do not call CloseThen, so the home window is not
// closed first.
void UIHome::OnSetting() {
    if (UIManager* manager = UIManager::Instance())
        (void)manager->OpenUI(UIName::UISetting, true);
}

void UIHome::OnShop() {
    if (UIManager* manager = UIManager::Instance())
        (void)manager->OpenUI(UIName::UIShop, true);
}

void UIHome::OnVip() {
    if (UIManager* manager = UIManager::Instance())
        (void)manager->OpenUI(UIName::UIVip, true);
}

void UIHome::PlayLevel() {
    PlayerData& record = DataManager::Instance().playerData;
    // Sent on each play until the player has passed a level. A failed send is logged and does not
    // hold up the game.
    if (record.PassHighestLevel <= 0) {
        engine::Status sent = ZorvelSDK::ZorvelApp::LevelEvent("0", ZorvelSDK::EventValue::PASS);
        if (!sent)
            engine::Log::error("UIHome: " + sent.error().message);
    }
    // Changed in memory only; this method does not save the record.
    if (record.isFirstLogin)
        record.isFirstLogin = false;
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // Set before the HUD opens, so anything reading curLevel from then on sees the level about to
    // start. The kind passed below is always Normal, whatever list was opened last.
    manager->curLevel = record.UnlockHightestFindItemsLevel;
    (void)manager->OpenUI(UIName::UIMain, false);  // failures are logged there
    (void)manager->OpenLevel(manager->curLevel, LevelType::Normal);
}

void UIHome::SdkLogin() {
    engine::Handle<UIHome> self(this);
    // A missing preference counts as 1, a guest. Any other value, such as 0, chooses the account
    // log-in.
    const bool guest = engine::Preferences::getInt("guest", 1) == 1;
    // The SDK answers on its own thread: the answer is only queued.
    auto listener = ZorvelSDK::OnLoginListener::Create(
        [self, guest](std::int32_t, const std::string& uid) {
            // The handle, flag and uid are captured by value, because this runs after the listener
            // has returned.
            EventManager::Dispatch([self, guest, uid] {
                if (guest)
                    engine::Log::info("GuestLogin");
                // The first answer wins: once one has been taken, later ones leave the record
                // alone.
                if (!self || self->isLogined)
                    return;
                self->isLogined = true;
                PlayerData& record = DataManager::Instance().playerData;
                record.UserName = uid;
                record.Password = uid;
                // With an empty uid both fields are empty and the server login is not started.
                if (!record.UserName.empty() && !record.Password.empty())
                    self->Login();
            });
        },
        [](std::int32_t, const std::string&) {});
    engine::Status sent = guest ? ZorvelSDK::ZorvelApp::GuestLogin(listener)
                                : ZorvelSDK::ZorvelApp::Login(false, listener);
    // Covers only a request that could not be sent. The outcome of the log-in arrives through the
    // listener, whose failure callback does nothing.
    if (!sent)
        engine::Log::error("UIHome: " + sent.error().message);
}

void UIHome::Login() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    engine::Handle<UIHome> self(this);
    manager->Login([self](bool ok) {
        // After a failed login the window stays as it was, and the play button is not enabled from
        // here.
        if (!ok || !self)
            return;
        engine::Log::info("Sucessfully Logined");
        // The record may have changed during the login, so the level and the VIP button are
        // refreshed with the texts.
        self->OnLanguageChange();
        if (self->btnEasy)
            self->btnEasy->setInteractable(true);
    });
}

}  // namespace glintora
