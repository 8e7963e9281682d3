// A language chosen in the settings re-lays every open window at once: the
// heads-up display, the stage list, the pass and fail screens under it.

#include "LevelScreensFixture.h"
#include "game/core/LanguageTable.h"
#include "game/screens/UISetting.h"

namespace gametest {
namespace {

class LanguageRelay : public LevelScreensTest {
protected:
    // The pointer from Find is followed directly, so the id has to be a row of the table.
    static std::string Lang(double id, int language) {
        return glintora::LanguageTable::list().Find(id)->GetText(language);
    }
    // A missing object or one without a text gives "?", so a wrong path shows up as a failed
    // comparison and not as a crash.
    std::string TextOf(const std::string& path) const {
        const engine::GameObject* o = harness->find(path);
        const auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "?";
    }
};

TEST_F(LanguageRelay, TheHudTheStageListAndThePassAndFailScreensFollowTheSettings) {
    Play(1);
    Found(manager->curLvTotalCount);
    manager->GetLevelPass();
    harness->advance(0.5f);
    ASSERT_TRUE(Shown("UILevelPass"));
    // The fail screen is opened straight from the manager although the level was passed, since the
    // test needs it and the pass screen open together.
    ASSERT_TRUE(manager->OpenUI("UILevelFail", true));
    ASSERT_TRUE(manager->OpenUI("UIStageList", true));
    auto setting = manager->GetUIComponent<glintora::UISetting>("UISetting", true);
    ASSERT_TRUE(setting);
    harness->advance(0.5f);
    // Three changes in a row on the same open windows: each has to re-lay them again, with nothing
    // reopened in between.
    for (int language : {4, 9, 1}) {
        SCOPED_TRACE(language);
        setting.value()->Change(language);
        harness->step();
        EXPECT_EQ(TextOf("PopCanvas/UILevelPass/Panel/goThreeStars/btnNext1/txtNext1"),
                  Lang(12, language));
        EXPECT_EQ(TextOf("PopCanvas/UILevelPass/Panel/txtTitle"), Lang(9, language));
        EXPECT_EQ(TextOf("PopCanvas/UILevelFail/Panel/txtFailTitle"), Lang(8, language));
        EXPECT_EQ(TextOf("PopCanvas/UIStageList/Bg/Top/txtLevel"), Lang(7, language));
        // rfind with position 0 only matches at the start, so this asks for the translated word as
        // a prefix and leaves the rest of the label free.
        EXPECT_EQ(TextOf("MainCanvas/UIMain/BG/Top/txtLevel").rfind(Lang(7, language), 0), 0u);
        EXPECT_EQ(TextOf("PopCanvas/UISetting/BG/txtTitle"), Lang(6, language));
    }
}

}  // namespace
}  // namespace gametest
