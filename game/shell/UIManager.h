#pragma once

// The scene controller on the main canvas: the game's start-up and frame
// loop, the registry of windows by name (create, show, hide, destroy,
// pause, resume, toast), level control (at most one level screen open, its
// thresholds and progress, wrong taps, passing), the offline notice, and the
// work with outside services (attribution, the server login chain and cloud
// copy, server time, reachability probes).
//
// Windows are created on first use from "Prefabs/UI/" + name, under this
// object (the main canvas) or under `popUI` (the pop-up canvas, drawn
// above); the most recently shown window of a parent is its last child,
// drawn on top. Level screens come from their own folders and always hang
// under this object.
//
// Everything runs on the main thread except the SDK's attribution answer
// (Result), which only queues its work for the next frame.
//
// Prefab fields: "popUI" (the pop-up canvas), "imgCorrect" (optional).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Delegate.h"
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/LevelType.h"
#include "game/core/PlayerData.h"

namespace ZorvelFW {
class Network;
}

namespace glintora {

class AudioController;
class UIBase;
class UITips;

class UIManager : public engine::Component {
    ENGINE_COMPONENT(UIManager)
public:
    // A completion of the server login chain: true once the cloud copy is
    // in place (found or uploaded), false at the first failure or dead end.
    using ChainCallback = std::function<void(bool)>;
    using ProbeCallback = std::function<void(bool)>;

    // The scene's controller: on first use (or once the known one is gone)
    // the first UIManager in the scene; the objects of any others are
    // destroyed. Null when the scene has none.
    static UIManager* Instance();
    // Forgets the known controller; the next Instance() looks again.
    static void ResetInstance() { _instance.reset(); }

    std::map<std::string, engine::Handle<UIBase>, std::less<>> uis;
    engine::Handle<AudioController> audioController;
    ZorvelFW::Network* network = nullptr;
    engine::Handle<engine::RectTransform> popUI;
    engine::Handle<engine::Image> imgWrong;
    engine::Handle<engine::CanvasGroup> imgWrongCanvasGroup;
    engine::Handle<engine::Image> imgCorrect;
    // Cleared when a player's first server login completes the chain.
    bool isCanShowFirstCharge = true;

    // The open level (at most one): its number and kind, its star
    // thresholds in found objects, its progress and when it was opened.
    // Level screens write the found and star counts; level control the rest.
    double curLevel = 0;
    float curLvStarOneCount = 1;
    float curLvStarTwoCount = 1;
    float curLvTotalCount = 1;
    float curLvFoundCount = 1;
    int curStarCount = 0;
    LevelType curLevelType = LevelType::Normal;
    std::int64_t levelStartTime = NowSeconds();
    int curLevelFaultsTimes = 0;

    // A rebuilt level map sends the player straight into play.
    bool FirstLoginIntoGame = true;
    float ScreenWidth = 0;
    float ScreenHeight = 0;
    // Frame time, wrapped into [0, 1).
    float timeCD = 0;
    // A back-key press is waiting for its second (engine time CountDown).
    bool IsTiming = false;
    float CountDown = 0;
    static constexpr double kBackKeyWindow = 2;
    ProbeCallback action;
    ProbeCallback actionBd;
    engine::TweenHandle tweenerCorrect;
    engine::TweenHandle tweenerWrong;
    engine::Handle<UITips> uiTips;

    // ---- Windows ----------------------------------------------------------

    engine::Status OpenUI(std::string_view name, bool isPopUI);
    // Creates the window if needed, hands `callback` to its UICallBack, then
    // shows it in front. A missing resource is the error returned (nothing
    // registered).
    engine::Status OpenUI(std::string_view name, engine::Delegate<void()> callback, bool isPopUI);
    // Hides the window (no animation), or destroys and forgets it.
    void CloseUI(std::string_view name, bool isDestory);
    void DestroyUI(std::string_view uiName);
    void DestroyUI(UIBase* uiBase);
    // Creates if needed, shows in front, returns the window.
    engine::Result<UIBase*> GetUIComponent(std::string_view name, bool isPopUI);
    // The same, as the window's own class: GetUIComponent<UITips>("UITips",
    // false). A window of another class is an error naming both classes
    // (the window is still created and shown, as the untyped form does).
    template <class T>
    engine::Result<T*> GetUIComponent(std::string_view name, bool isPopUI);
    // The registered window of `name` as a T, neither created nor shown;
    // null when none is registered or it is not a T.
    template <class T>
    T* FindUI(std::string_view name);
    void CloseAllUI();
    void CloseAllUIWithOut(UIBase* uiBase);
    bool GetUIIsOpened(std::string_view name) const;
    bool GetUIActive(std::string_view name) const;
    void PauseUIMain();
    void ResumeUIMain();
    // A one-line toast for `staryTime` seconds (then it fades out in 1 s).
    engine::Status ShowTips(const std::string& tips, float staryTime);

    // ---- Start-up ---------------------------------------------------------

    // Appends the level pictures found among the resources but missing from
    // the level map as new levels at its end, and writes the map.
    void AddLocalLevel();

    // ---- Level control ----------------------------------------------------

    // Opens `level` of `levelType` (a number missing from its table does
    // nothing): the previous level's screen goes, the state is reset, the
    // screen is created if needed and shown with the heads-up display in
    // front. A screen whose resource is missing is logged and the error
    // returned (the state is already the new level's).
    engine::Status OpenLevel(double level, LevelType levelType);
    // The screen name of `level` under curLevelType; "" when not in its table.
    std::string GetUILevelName(double level) const;
    void DestroyLevelUI(double level);
    // The number of levels of curLevelType.
    int GetCurLevelConfigCount() const;
    // A wrong tap at world position `target`: the marker, the count, a
    // vibration, and input paused for the marker's 1 s.
    void GetImgWrong(engine::Vector3 target);
    // The open level is solved: the pass is recorded and the pass screen
    // (or, after the last level of its kind, the stage list) opens.
    void GetLevelPass();
    // Records the pass of the open level: progress, stars, analytics.
    void LevelPassDataChange();
    void PauseCurLevel();
    void ResumeCurLevel();

    // ---- Offline notice ---------------------------------------------------

    // Whether the engine reports the device reachable (no request is sent).
    bool CheckNetWork() const;
    // Shows the notice holding `callback`, run once a retry finds the network.
    void OpenUINoNetwork(std::function<void()> callback);
    // Offline: the notice, whose retry checks again. Online: nothing.
    void GetNoNetwork();

    // ---- Outside services -------------------------------------------------

    // The SDK's attribution answer, on the SDK's thread: every write and
    // the rest of the work are queued for the main thread.
    static void Result(const std::string& adid, bool is_organic, const std::string& network,
                       const std::string& adgroup);
    // The server login chain: member login (registering the name on -1),
    // the server list, the game server "s2", then the cloud copy. The
    // callback runs exactly once.
    void Login(ChainCallback callback);
    void LoginServer(ChainCallback callback);
    void LoadData(ChainCallback callback);
    void SaveData();
    void GetSeverTime();
    void GetSeverTimeNow(std::function<void(std::int64_t)> callBack);
    void GetWeekEnd(std::function<void(std::int64_t)> callback);
    // Reachability of the two probe sites (settings "Settings/probes").
    void CheckInternetConnection(ProbeCallback iaction);
    void CheckInternetConnectionBD(ProbeCallback iaction);
    void CheckInternetConnectState(ProbeCallback stateCallback);
    void CheckInternetConnectionState(ProbeCallback callback);
    std::string GetMacAddress() const { return {}; }

    void visitFields(engine::FieldVisitor& v) override {
        v.field("popUI", popUI);
        v.field("imgCorrect", imgCorrect);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    struct ChainDone;
    static std::int64_t NowSeconds();

    // The registered window of `name`, or null; an entry whose window has
    // been destroyed by other means is dropped here.
    UIBase* Registered(std::string_view name);
    engine::Result<UIBase*> Create(std::string_view name, bool isPopUI);
    engine::Result<UIBase*> CreateLevel(const std::string& name, const std::string& path);
    static engine::Error NotA(std::string_view name, const UIBase& ui, std::string_view wanted);

    // Start-up, in order.
    void LoadPlayer();
    void NewPlayer();
    void ReturningPlayer(PlayerData loaded);
    void LoadLevelMaps();
    void LoadStarMaps();
    void UpgradeVersion();
    void LoadTipsLevels();
    void GoIntoPlay();
    void BackKey();
    void ApplyLanguage();

    ZorvelFW::Network& Net();
    void LoginServer(std::shared_ptr<ChainDone> done);
    void LoadData(std::shared_ptr<ChainDone> done);
    void UploadAfterServerTime(std::shared_ptr<ChainDone> done);
    void Probe(const std::string& site, bool mainland);

    static inline engine::Handle<UIManager> _instance;
};

template <class T>
engine::Result<T*> UIManager::GetUIComponent(std::string_view name, bool isPopUI) {
    static_assert(std::is_base_of_v<UIBase, T>, "windows derive from UIBase");
    auto ui = GetUIComponent(name, isPopUI);
    if (!ui)
        return ui.error();
    if (T* typed = dynamic_cast<T*>(ui.value()))
        return typed;
    return NotA(name, *ui.value(), engine::typeName<T>());
}

template <class T>
T* UIManager::FindUI(std::string_view name) {
    static_assert(std::is_base_of_v<UIBase, T>, "windows derive from UIBase");
    return dynamic_cast<T*>(Registered(name));
}

}  // namespace glintora
