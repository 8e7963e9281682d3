// UIManager: the offline notice, the attribution answer, the server login
// chain with the cloud copy, server time and the reachability probes.

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/net/WebRequestService.h"
#include "engine/platform/Application.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/ZorvelApp.h"
#include "game/server/Network.h"
#include "game/server/PlayerDataJson.h"
#include "game/shell/ProbeSites.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/shell/UINoNetwork.h"

namespace glintora {

using Json = nlohmann::json;
using ZorvelFW::Network;
using ZorvelSDK::SDKCustomEventName;
using ZorvelSDK::ZorvelApp;

namespace {

// Returns 0 when there is no reply, when it is not an object, or when "errorcode" is absent or not
// an integer. The callers here only put the number into log lines, so 0 there means no usable code
// came back.
int ErrorCodeOf(const std::optional<Json>& reply) {
    if (reply && reply->is_object()) {
        auto it = reply->find("errorcode");
        if (it != reply->end() && it->is_number_integer())
            return it->get<int>();
    }
    return 0;
}

// Reads one whole number from a reply. A missing key, a string such as "5" or a fraction gives
// nullopt instead of a json exception, and each caller decides what an absent value means: a stop
// in GetSeverTime, 0 in GetWeekEnd.
std::optional<std::int64_t> Long(const std::optional<Json>& reply, const char* key) {
    if (!reply || !reply->is_object())
        return std::nullopt;
    auto it = reply->find(key);
    if (it == reply->end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<std::int64_t>();
}

// A record that shows nothing of a player's own doing yet: no level passed
// or unlocked beyond the first, no special or brain-teaser level, no VIP,
// no hint tokens.
bool IsFresh(const PlayerData& record) {
    // Every condition must hold. A record with level 1 unlocked and nothing passed is still fresh,
    // while a single hint token or one special level entry already makes it count as played.
    // LoadData applies the same test to the local and the cloud record.
    return record.PassHighestLevel <= 0 && record.UnlockHightestFindItemsLevel <= 1 &&
           record.UnlockHightestLevel <= 1 && record.UnlockHightestSpecialLevels.Count() == 0 &&
           record.UnlockHightestStrengthenLevels.Count() == 0 && !record.isVip &&
           record.TipsNum <= 0;
}

}  // namespace

// The completion of one run of the login chain, shared by its steps: the
// first Finish wins, and a run that ends without one (a step whose reply
// never comes back: a record that does not read, an unknown code) reports
// false when the last step lets go of it.
struct UIManager::ChainDone {
    explicit ChainDone(ChainCallback cb) : callback(std::move(cb)) {}
    // A copy would hold the callback too and report a second time, so the steps share one object
    // through a shared_ptr instead.
    ChainDone(const ChainDone&) = delete;
    ChainDone& operator=(const ChainDone&) = delete;
    ~ChainDone() { Finish(false); }
    void Finish(bool ok) {
        if (!callback)
            return;
        // The callback is moved out and the member cleared before the call, so a Finish made from
        // inside the callback, or the destructor later, finds nothing left to run. The explicit
        // nullptr is needed because a moved-from std::function has an unspecified state.
        ChainCallback run = std::move(callback);
        callback = nullptr;
        run(ok);
    }
    ChainCallback callback;
};

// ---- Offline notice -------------------------------------------------------

bool UIManager::CheckNetWork() const {
    // Asks the platform about its connection and sends no request, so true does not mean that a
    // server answers. The probes further down test that.
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// The action is handed to the notice, which runs it from its retry button once CheckNetWork is
// true. When the window cannot be had, the error is logged and the action is dropped without being
// run.
void UIManager::OpenUINoNetwork(std::function<void()> callback) {
    auto notice = GetUIComponent<UINoNetwork>(UIName::UINoNetwork, true);
    if (!notice) {
        engine::Log::error("OpenUINoNetwork: " + notice.error().message);
        return;
    }
    notice.value()->SetCallback(std::move(callback));
}

// Passes itself as the notice's action, so the connection is tested once more after a retry and
// the notice comes back if it has dropped again. The lambda holds a handle instead of a bare this,
// because the notice may keep it for a long time.
void UIManager::GetNoNetwork() {
    if (CheckNetWork())
        return;
    engine::Handle<UIManager> self(this);
    OpenUINoNetwork([self] {
        if (self)
            self->GetNoNetwork();
    });
}

// ---- Attribution ----------------------------------------------------------

void UIManager::Result(const std::string& adid, bool is_organic, const std::string& network,
                       const std::string&) {
    // On the SDK's thread: nothing of the game is touched here. The record's
    // fields are written on the main thread, in the next frame.
    EventManager::Dispatch([adid, is_organic, network] {
        // Works on the copies captured above, since the references passed to Result need not
        // outlive the SDK's call. The record is filled in before IsOrganic is raised, so its
        // listeners read the new attribution.
        DataManager& data = DataManager::Instance();
        PlayerData& record = data.playerData;
        data.isFinshCallBack = true;
        record.adid = adid;
        record.isOrganic = is_organic;
        record.chanel = network;
        EventManager::MainThreadDispatchEvent(std::string(EventName::IsOrganic));
        if (record.isFirstLoading) {
            // An install's very first attribution shows no advert.
            record.isFirstLoading = false;
            // Saved at once, so that the cleared flag survives a restart and the next launch takes
            // the advert branch.
            engine::Log::errorIfFailed(
                Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), "save player");
        } else {
            engine::Log::errorIfFailed(ZorvelApp::CustomEvent(SDKCustomEventName::ShowOpenAd, "1"),
                                       "custom event");
            engine::Log::errorIfFailed(ZorvelApp::ShowOpenAd(), "open advert");
        }
    });
}

// ---- Server login chain ---------------------------------------------------

void UIManager::Login(ChainCallback callback) {
    // The steps' lambdas each hold this shared object. A step that simply returns because the
    // manager is gone lets go of its share, and the last release reports false to the caller.
    auto done = std::make_shared<ChainDone>(std::move(callback));
    const PlayerData& record = DataManager::Instance().playerData;
    // Without both a name and a password no request is sent and the caller gets false straight
    // away.
    if (record.UserName.empty() || record.Password.empty()) {
        done->Finish(false);
        return;
    }
    // Copies, because the register step may need them after a round trip, when the record could
    // have changed.
    const std::string name = record.UserName, password = record.Password;
    engine::Handle<UIManager> self(this);
    Net().Login(
        name, password, [self, done, name, password](bool ok, const std::optional<Json>& reply) {
            if (!self)
                return;
            if (!ok) {
                engine::Log::info("login failed, errorcode " + std::to_string(ErrorCodeOf(reply)));
                return done->Finish(false);
            }
            // A missing code is an empty optional: it does not equal 1 and does differ from -1, so
            // it ends the chain with false. Only 1 goes on to the game server and only -1 goes on
            // to registering.
            const auto code = Long(reply, "code");
            if (code == 1)
                return self->LoginServer(done);
            if (code != -1)
                return done->Finish(false);
            // Not known to the member server: register the same name and password.
            self->Net().Register(name, password,
                                 [self, done](bool ok, const std::optional<Json>& reply) {
                                     if (!self)
                                         return;
                                     // Unlike the login reply, there is one good outcome here: the
                                     // request succeeded and the code is 1. A missing code counts
                                     // as a failure.
                                     if (!ok || Long(reply, "code") != 1) {
                                         engine::Log::info("register failed, errorcode " +
                                                           std::to_string(ErrorCodeOf(reply)));
                                         return done->Finish(false);
                                     }
                                     self->LoginServer(done);
                                 });
        });
}

// Entry for a caller that joins the chain at this step. Login uses the other overload, so that its
// own completion object carries on.
void UIManager::LoginServer(ChainCallback callback) {
    LoginServer(std::make_shared<ChainDone>(std::move(callback)));
}

void UIManager::LoginServer(std::shared_ptr<ChainDone> done) {
    engine::Handle<UIManager> self(this);
    Net().GetServerList([self, done](bool ok, const std::optional<Json>&) {
        if (!self)
            return;
        // The reply is ignored and the list is read from the client's server_list. It must be a
        // non-empty array for the chain to go on, but no entry of it is used: the login below
        // names "s2" itself.
        const auto& list = self->Net().server_list;
        if (!ok || !list || !list->is_array() || list->empty())
            return done->Finish(false);
        self->Net().Login_Server("s2", [self, done](bool ok, const std::optional<Json>& reply) {
            if (!self)
                return;
            if (!ok) {
                engine::Log::info("game server login failed, errorcode " +
                                  std::to_string(ErrorCodeOf(reply)));
                return done->Finish(false);
            }
            self->LoadData(done);
        });
    });
}

void UIManager::LoadData(ChainCallback callback) {
    LoadData(std::make_shared<ChainDone>(std::move(callback)));
}

// Three ways out: a failed request ends with false, a reply ends with true after the two records
// are compared, and success without a reply goes on to the first upload.
void UIManager::LoadData(std::shared_ptr<ChainDone> done) {
    engine::Handle<UIManager> self(this);
    Net().LoadData<PlayerData>([self, done](bool ok, const std::optional<Json>& reply,
                                            const std::optional<PlayerData>& cloud) {
        if (!self)
            return;
        if (!ok)
            return done->Finish(false);
        if (reply) {
            // A cloud copy exists. A fresh local record (a reinstall, a new
            // device) takes it, so that progress is not lost to the upload a
            // later save makes; otherwise the local record stays.
            PlayerData& local = DataManager::Instance().playerData;
            // With nothing passed locally and level 12 passed in the cloud, the cloud copy is
            // taken. With level 1 already passed locally, or with two fresh records, nothing is
            // replaced.
            if (cloud && IsFresh(local) && !IsFresh(*cloud)) {
                // Built apart from the local record, because the fields kept below must be read
                // from it before the move overwrites it.
                PlayerData taken = *cloud;
                // This install's own attribution and account stay.
                taken.adid = local.adid;
                taken.isOrganic = local.isOrganic;
                taken.chanel = local.chanel;
                taken.isFirstLoading = local.isFirstLoading;
                taken.UserName = local.UserName;
                taken.Password = local.Password;
                local = std::move(taken);
                engine::Log::errorIfFailed(
                    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), local),
                    "save player");
                engine::Log::info("took the cloud copy of the player record");
                // Raised after the record is replaced: ApplyLanguage listens to this event and
                // reads curLanguage from the record, which may now hold another language.
                engine::Log::errorIfFailed(EventManager::DispatchEvent(EventName::OnLanguageChange),
                                           "OnLanguageChange");
                engine::Log::errorIfFailed(
                    EventManager::DispatchEvent(EventName::OnPlayerDataChange),
                    "OnPlayerDataChange");
            }
            // True also when the local record was kept; the result says that the cloud was read,
            // not that anything changed.
            return done->Finish(true);
        }
        self->UploadAfterServerTime(done);
    });
}

void UIManager::UploadAfterServerTime(std::shared_ptr<ChainDone> done) {
    engine::Handle<UIManager> self(this);
    Net().GetServerTime([self, done](bool ok, const std::optional<Json>& reply) {
        if (!self)
            return;
        if (!ok)
            return done->Finish(false);
        PlayerData& record = DataManager::Instance().playerData;
        // A reply without an integer systime counts as 0, and that 0 is stored in setUpTime as
        // well.
        const std::int64_t systime = Long(reply, "systime").value_or(0);
        record.setUpTime = systime;
        // If the conversion fails, the event carries the plain number as text.
        auto when = Tool::ConvertLongToDateTime(systime);
        engine::Log::errorIfFailed(
            ZorvelApp::CustomEvent(SDKCustomEventName::LoginTime,
                                   when ? when.value() : std::to_string(systime)),
            "custom event");
        if (record.isFirstLogin) {
            engine::Log::errorIfFailed(ZorvelApp::CustomEvent("Newbie-1-OpenGame", "1"),
                                       "custom event");
            self->isCanShowFirstCharge = false;
            record.isFirstLogin = false;
        }
        // Comes after setUpTime and isFirstLogin are set, so the uploaded record holds both. The
        // lambda captures only the completion object, so the result is reported even if the
        // manager has gone.
        self->Net().SaveData(record, [done](bool ok, const std::optional<Json>& reply) {
            if (!ok)
                engine::Log::info("cloud save failed, errorcode " +
                                  std::to_string(ErrorCodeOf(reply)));
            done->Finish(ok);
        });
    });
}

// Nobody waits for the result; a failure is only logged.
void UIManager::SaveData() {
    DataManager& data = DataManager::Instance();
    Net().SaveData(data.playerData, [](bool ok, const std::optional<Json>& reply) {
        if (!ok)
            engine::Log::info("cloud save failed, errorcode " + std::to_string(ErrorCodeOf(reply)));
    });
}

// ---- Server time ----------------------------------------------------------

void UIManager::GetSeverTime() {
    // The time serves as a gate: the record is uploaded only after a reply with an integer
    // systime, and the value itself is not kept.
    engine::Handle<UIManager> self(this);
    Net().GetServerTime([self](bool ok, const std::optional<Json>& reply) {
        if (!self || !ok || !Long(reply, "systime"))
            return;
        self->SaveData();
    });
}

// The callback gets 0 when the request fails or systime is missing, so 0 has to be read as no time
// known.
void UIManager::GetSeverTimeNow(std::function<void(std::int64_t)> callBack) {
    Net().GetServerTime([callBack](bool ok, const std::optional<Json>& reply) {
        if (callBack)
            callBack(ok ? Long(reply, "systime").value_or(0) : 0);
    });
}

// Gives the time left until wend: with wend 1000 and systime 400 the callback gets 600. On a
// failed request it is not called, unlike in GetSeverTimeNow. A missing field counts as 0.
void UIManager::GetWeekEnd(std::function<void(std::int64_t)> callback) {
    Net().GetServerTime([callback](bool ok, const std::optional<Json>& reply) {
        if (!ok || !callback)
            return;
        callback(Long(reply, "wend").value_or(0) - Long(reply, "systime").value_or(0));
    });
}

// ---- Reachability probes --------------------------------------------------

void UIManager::Probe(const std::string& site, bool mainland) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    request.url = site;
    // Seconds to whole milliseconds, so 3 becomes 3000. The same limit covers the connection and
    // the whole request.
    const auto limit = std::chrono::milliseconds(
        static_cast<std::int64_t>(ProbeSites::Current().timeoutSeconds * 1000));
    request.timeout = limit;
    request.connectTimeout = limit;
    engine::Handle<UIManager> self(this);
    engine::WebRequestService::instance().send(
        std::move(request), [self, mainland](engine::WebRequest& done) {
            if (!self)
                return;
            // The flag picks which of the two stored callbacks is answered. The member is read
            // when the answer arrives, not when the request is sent.
            ProbeCallback& pending = mainland ? self->actionBd : self->action;
            if (pending) {
                // Run from a copy, because the callback may start another probe, which assigns the
                // same member while the call is still going on.
                ProbeCallback run = pending;
                // Only status 200 counts as reachable; another success status, such as 204, gives
                // false.
                run(done.succeeded() && done.status() == 200);
            }
        });
}

void UIManager::CheckInternetConnection(ProbeCallback iaction) {
    // Stored before the request goes out, since Probe takes the callback from this member when the
    // answer comes.
    action = std::move(iaction);
    Probe(ProbeSites::Current().worldwide, false);
}

void UIManager::CheckInternetConnectionBD(ProbeCallback iaction) {
    // Kept apart from action, so a probe of each site can be pending without one replacing the
    // other's callback.
    actionBd = std::move(iaction);
    Probe(ProbeSites::Current().mainland, true);
}

void UIManager::CheckInternetConnectState(ProbeCallback stateCallback) {
    engine::Handle<UIManager> self(this);
    // One site after the other: the mainland site is asked only when the worldwide one fails, and
    // its answer is then the final one. With both down, the caller may wait for two time limits.
    CheckInternetConnection([self, stateCallback](bool reachable) {
        if (reachable) {
            if (stateCallback)
                stateCallback(true);
            return;
        }
        if (self)
            self->CheckInternetConnectionBD(stateCallback);
    });
}

void UIManager::CheckInternetConnectionState(ProbeCallback callback) {
    // Shared by both answers below, which must see the same callback and the same count of
    // failures.
    struct Pending {
        ProbeCallback callback;
        int failures = 0;
    };
    auto pending = std::make_shared<Pending>(Pending{std::move(callback)});
    auto answer = [pending](bool ok, const std::string&) {
        if (!pending->callback)
            return;
        // The first success answers true at once, and a later answer finds the callback empty and
        // stops. One failure only raises the count to 1, and false is given when the second
        // arrives. So a failure followed by a success still gives true.
        if (ok) {
            ProbeCallback run = std::move(pending->callback);
            pending->callback = nullptr;
            run(true);
        } else if (++pending->failures == 2) {
            ProbeCallback run = std::move(pending->callback);
            pending->callback = nullptr;
            run(false);
        }
    };
    const ProbeSites& sites = ProbeSites::Current();
    // Both requests go out without waiting for each other, unlike in CheckInternetConnectState, so
    // a dead site does not delay the answer of a live one.
    Net().Post(sites.worldwide, std::nullopt, answer);
    Net().Post(sites.mainland, std::nullopt, answer);
}

}  // namespace glintora
