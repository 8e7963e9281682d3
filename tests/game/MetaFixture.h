#pragma once

// The game at home for a returning player, with the desktop SDK's command
// presenter holding adverts and purchase dialogs until a test answers them:
// the settings, rating, feedback, shop and VIP windows and the match mode
// are driven from here through taps.

#include <chrono>
#include <string>
#include <thread>

#include "GameFixture.h"
#include "devsdk/CommandPresenter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageTable.h"

namespace gametest {

class MetaTest : public GameTest {
protected:
    void Start(glintora::PlayerData record) {
        WriteReturningPlayer(record);
        sdkSettings.organic = record.isOrganic;
        presenter = std::make_shared<devsdk::CommandPresenter>();
        StartGame("en-US", presenter);
        harness->advance(1);  // the home window's fade-in
    }
    void Start() { Start(Returning()); }

    // Opens `window` as a pop-up and lets its entrance finish.
    template <class T>
    T* Open(const std::string& window) {
        auto made = manager->GetUIComponent<T>(window, true);
        EXPECT_TRUE(made) << (made ? "" : made.error().message);
        harness->advance(0.5f);
        return made ? made.value() : nullptr;
    }

    bool Tap(const std::string& path) {
        const bool tapped = harness->tap(path);
        harness->step(2);
        return tapped;
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* object = harness->find(path);
        return object && object->activeInHierarchy();
    }
    const engine::Text* TextAt(const std::string& path) const {
        const engine::GameObject* object = harness->find(path);
        return object ? object->getComponent<engine::Text>() : nullptr;
    }
    bool Interactable(const std::string& path) const {
        const engine::GameObject* object = harness->find(path);
        const auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->interactable();
    }

    // Frames (with a little real time) so that an answer from the SDK's
    // thread reaches the game and its main-thread queue runs.
    void Pump(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Answers the open purchase dialog: bought, or cancelled by the player.
    void AnswerPurchase(bool bought) {
        ASSERT_TRUE(presenter->waitForPurchase(std::chrono::seconds(5)));
        ASSERT_TRUE(presenter->answerPurchase(bought));
        Pump();
    }
    void AnswerAdvert(devsdk::AdvertOutcome outcome) {
        ASSERT_TRUE(presenter->waitForAdvert(std::chrono::seconds(5)));
        ASSERT_TRUE(presenter->finishAdvert(devsdk::AdvertKind::Rewarded, outcome));
        Pump();
    }
    int CallsOf(const std::string& method) const {
        int n = 0;
        for (const Call& c : Calls())
            n += c.method == method;
        return n;
    }

    glintora::PlayerData Saved() const {
        auto loaded = glintora::Tool::UniversalLoadDataByBF<glintora::PlayerData>(
            glintora::DataPath::PlayerDataFilePath());
        EXPECT_TRUE(loaded && loaded.value()) << (loaded ? "no file" : loaded.error().message);
        return loaded && loaded.value() ? *loaded.value() : glintora::PlayerData{};
    }
    glintora::PlayerData& Record() const { return glintora::DataManager::Instance().playerData; }

    static std::string Lang(double id, int language) {
        const auto* row = glintora::LanguageTable::list().Find(id);
        return row ? row->GetText(language) : std::string("?");
    }

    std::shared_ptr<devsdk::CommandPresenter> presenter;
};

}  // namespace gametest
