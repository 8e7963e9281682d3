#pragma once

// Level screens with real findable objects (ItemInFind) and a small
// stand-in for the picture engine that the find-items levels will bring:
// it pairs nothing with a strip, but it does what the hint and the tutorial
// rely on: a hint points the spotlight at the lowest-index object still to
// find, the tutorial opens on a player's first level, its pinch step is
// answered with the spotlight steps, the first tap on an object ends it,
// and each object found moves the level's count, stars and pass the way the
// engine will.

#include <string>
#include <vector>

#include "LevelScreensFixture.h"
#include "engine/ui/Image.h"
#include "game/core/DataPath.h"
#include "game/finditems/FindItemsComponents.h"
#include "game/finditems/ItemInFind.h"
#include "game/screens/Guide.h"
#include "game/screens/UIGuide.h"
#include "game/screens/UILevelTips.h"
#include "game/shell/UIName.h"

namespace gametest {

class FixturePicture : public engine::Component {
    ENGINE_COMPONENT(FixturePicture)
public:
    std::vector<engine::Handle<glintora::ItemInFind>> items;
    std::vector<int> needFoundIds;
    int found = 0;

    void ShowTips() {
        using glintora::UIManager;
        UIManager* manager = UIManager::Instance();
        if (!manager || needFoundIds.empty())
            return;
        auto tips =
            manager->GetUIComponent<glintora::UILevelTips>(glintora::UIName::UILevelTips, true);
        if (tips)
            tips.value()->SetTarget(items[needFoundIds.front()]->imgSelf.get());
    }
    void GuideBgDoScale() {
        auto guide = glintora::UIManager::Instance()->GetUIComponent<glintora::UIGuide>(
            glintora::UIName::UIGuide, true);
        if (!guide || items.empty())
            return;
        ++guideSteps;
        engine::Handle<glintora::UIGuide> window(guide.value());
        engine::Handle<engine::Image> first(items[0]->imgSelf.get());
        window->GuideStepTwo(first.get(), [window, first] {
            if (window && first)
                window->GuideStepThree(first.get());
        });
    }
    static inline int guideSteps = 0;  // GuideBgScale answered

protected:
    void awake() override {
        engine::GameObject* grid = gameObject().find("grid");
        for (std::size_t i = 0; grid && i < grid->childCount(); ++i) {
            items.emplace_back(grid->child(i).getComponent<glintora::ItemInFind>());
            needFoundIds.push_back(static_cast<int>(i));
        }
    }
    void start() override {
        using glintora::EventManager;
        using glintora::EventName;
        EventManager::AddEvent(EventName::FindItemsTips, this, &FixturePicture::ShowTips);
        EventManager::AddEvent(EventName::GuideBgScale, this, &FixturePicture::GuideBgDoScale);
        // A first start opens the tutorial, as the picture engine does.
        if (!glintora::DataManager::Instance().playerData.IsFinishGuide) {
            if (glintora::UIManager* ui = glintora::UIManager::Instance())
                (void)ui->OpenUI(glintora::UIName::UIGuide, true);
        }
        engine::Handle<FixturePicture> self(this);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int id = static_cast<int>(i);
            items[i]->SetTarget(id, nullptr, engine::Delegate<void(bool)>([self, id](bool done) {
                                    if (self)
                                        self->MoveComplete(id, done);
                                }),
                                1);
        }
        if (!glintora::DataManager::Instance().playerData.IsFinishGuide)
            (void)glintora::UIManager::Instance()->OpenUI(glintora::UIName::UIGuide, true);
    }
    void onDestroy() override {
        using glintora::EventManager;
        using glintora::EventName;
        EventManager::RemoveEvent(EventName::FindItemsTips, this, &FixturePicture::ShowTips);
        EventManager::RemoveEvent(EventName::GuideBgScale, this, &FixturePicture::GuideBgDoScale);
    }

private:
    void MoveComplete(int id, bool done) {
        using namespace glintora;
        UIManager* manager = UIManager::Instance();
        if (!done) {
            if (manager->GetUIActive(UIName::UIGuide)) {
                manager->DestroyUI(UIName::UIGuide);
                PlayerData& record = DataManager::Instance().playerData;
                record.IsFinishGuide = true;
                (void)Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
            }
            return;
        }
        std::erase(needFoundIds, id);
        manager->curLvFoundCount = static_cast<float>(++found);
        if (manager->curLvFoundCount == manager->curLvStarOneCount)
            manager->curStarCount = 1;
        if (manager->curLvFoundCount == manager->curLvStarTwoCount)
            manager->curStarCount = 2;
        (void)EventManager::DispatchEvent(EventName::FoundItem);
        items[static_cast<std::size_t>(id)]->InitSelf();
        if (needFoundIds.empty()) {
            manager->curStarCount = 3;
            manager->GetLevelPass();
        }
    }
};

// A picture with `count` objects in a grid of three columns, each an emoji
// on a 180-unit tap area.
inline std::string PictureJson(const std::string& name, int count) {
    static const char* kEmoji[] = {"🍎", "🔑", "🎩", "🧸", "⏰", "🎈", "📚", "🕯️", "🧦", "🍄"};
    std::string items;
    for (int i = 0; i < count; ++i) {
        const int x = -320 + 320 * (i % 3);
        const int y = 330 - 280 * (i / 3);
        items += std::string(i ? "," : "") + R"({"name": "item)" + std::to_string(i) +
                 R"(", "rect": {"size": [180, 180], "position": [)" + std::to_string(x) + ", " +
                 std::to_string(y) + R"(]},
          "components": [{"type": "Image", "sprite": {"emoji": ")" +
                 kEmoji[i % 10] + R"(", "size": [180, 180]}},
                         {"type": "Button", "transition": "None"}, {"type": "ItemInFind"}],
          "children": [{"name": "imgIcon", "rect": {"size": [120, 120]},
            "components": [{"type": "Image", "raycastTarget": false}],
            "children": [{"name": "imgCircle", "rect": {"size": [200, 200]},
              "components": [{"type": "Image", "raycastTarget": false,
                              "sprite": {"shape": "Ring", "color": "#FFD23F", "size": [200, 200]}}]}]}]})";
    }
    return R"({"name": ")" + name + R"(", "rect": {"stretch": true},
      "components": [{"type": "UIBase"}],
      "children": [{"name": "Content", "rect": {"stretch": true},
        "components": [{"type": "FixturePicture"}],
        "children": [
          {"name": "bg", "rect": {"size": [1080, 1380], "position": [0, 60]},
           "components": [{"type": "Image", "raycastTarget": false,
             "sprite": {"shape": "Rect", "color": "#F4E0D8", "color2": "#E2BFB0", "size": [1080, 1380]}}]},
          {"name": "grid", "rect": {"stretch": true}, "children": [)" +
           items + "]}]}]}";
}

class PictureTest : public LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        glintora::RegisterFindItemsComponents();
        engine::ComponentRegistry::add<FixturePicture>();
        FixturePicture::guideSteps = 0;
        // Every find-items level gets a real picture of its table's size.
        for (const auto& [key, row] : glintora::FindItemsConfig::list()) {
            const std::string name =
                glintora::DataPath::UIFindItemsLevel + engine::toDotNetString(row.Level);
            Write(content() / "Prefabs/FindItems" / (name + ".json"),
                  PictureJson(name, static_cast<int>(row.TotalCount)));
        }
    }

    // The level screen open now and its picture stand-in.
    FixturePicture* Picture() const {
        auto it = manager->uis.find(manager->GetUILevelName(manager->curLevel));
        if (it == manager->uis.end() || !it->second)
            return nullptr;
        engine::GameObject* content = it->second->gameObject().find("Content");
        return content ? content->getComponent<FixturePicture>() : nullptr;
    }
};

}  // namespace gametest
