#pragma once

// The game with the shipped find-items screens: each level opens its real
// picture screen (UIFindItemsLevel<N>) with the real picture engine
// (FindItemsContent) under the real heads-up display, so the hint, the
// tutorial and the found counts are the game's own.

#include <string>

#include "LevelScreensFixture.h"
#include "game/finditems/FindItemsContent.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/finditems/UIFindItemsLevel.h"
#include "game/screens/Guide.h"
#include "game/screens/UIGuide.h"
#include "game/screens/UILevelTips.h"

namespace gametest {

class PictureTest : public LevelScreensTest {
protected:
    // The picture engine of the level open now.
    glintora::FindItemsContent* Picture() const {
        glintora::UIBase* screen = Window(manager->GetUILevelName(manager->curLevel));
        engine::GameObject* content = screen ? screen->gameObject().find("Content") : nullptr;
        return content ? content->getComponent<glintora::FindItemsContent>() : nullptr;
    }
    // Object i of the open picture (wherever a find has put it) and its strip entry.
    glintora::ItemInFind* ItemAt(int i) const {
        glintora::FindItemsContent* picture = Picture();
        return picture ? picture->itemInFinds.at(static_cast<std::size_t>(i)).get() : nullptr;
    }
    glintora::ItemNeedFound* EntryAt(int i) const {
        glintora::FindItemsContent* picture = Picture();
        return picture ? picture->itemNeedFounds.at(static_cast<std::size_t>(i)).get() : nullptr;
    }
    // Where a player sees object i, in target pixels.
    engine::Vector2 PointOf(int i) const { return harness->targetPointOf(ItemAt(i)->gameObject()); }
    // Opens level `level` as LevelScreensTest::Play does and checks it is
    // the shipped screen with a working picture engine.
    void PlayPicture(double level, double tips = 0, bool guideDone = true) {
        Play(level, tips, false, true, guideDone);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(dynamic_cast<glintora::UIFindItemsLevel*>(
                      Window(manager->GetUILevelName(manager->curLevel))),
                  nullptr)
            << "the shipped screen of level " << level;
        ASSERT_NE(Picture(), nullptr);
        ASSERT_TRUE(Picture()->Ready());
    }
};

}  // namespace gametest
