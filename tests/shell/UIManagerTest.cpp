/*
 * Checks the window manager against test resources: opening a window by name creates it under the
 * main or pop-up parent, and the manager's registry then finds, hides or destroys it by that name.
 * Hiding keeps a window registered and its object alive, while destroying removes the entry at
 * once and the object at the end of the frame, so tests step a frame before looking for it. Failed
 * openings must return an error and leave no entry or object behind. The last fixture repeats the
 * opening on a larger screen, where the reported dpi decides the layout.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIName.h"
#include "game/shell/UITips.h"

namespace {

using namespace shelltest;
using engine::GameObject;
using engine::Handle;
using glintora::UIBase;
using glintora::UIManager;

class Windows : public ShellTest {};

TEST_F(Windows, OpenUICreatesOnceUnderTheRightParentAndShowsOnTop) {
    ASSERT_TRUE(manager->OpenUI("UISetting", false));
    ASSERT_TRUE(manager->OpenUI("UIShop", true));
    GameObject* shop = pop->find("UIShop");
    ASSERT_NE(shop, nullptr) << "created under the pop-up parent with exactly its name";
    ASSERT_TRUE(manager->OpenUI("UIShop", true));
    EXPECT_EQ(pop->childCount(), 1u) << "one window, not two";
    EXPECT_TRUE(shop->activeSelf());

    ASSERT_TRUE(manager->OpenUI("UIMain", false));
    EXPECT_EQ(main->child(main->childCount() - 1).name(), "UIMain");
    // The pop-up flag chooses the parent only when a window is created. UISetting already exists
    // under the main parent, so asking for it as a pop-up just brings it to the front there.
    ASSERT_TRUE(manager->OpenUI("UISetting", true));  // created as non-pop-up: stays there
    EXPECT_EQ(main->find("UISetting")->parent(), main);
    EXPECT_EQ(main->child(main->childCount() - 1).name(), "UISetting")
        << "shown last, drawn on top";
    EXPECT_EQ(pop->find("UISetting"), nullptr);

    EXPECT_EQ(UIManager::Instance(), manager);
    // The window is already registered, so the same object comes back and none is created.
    EXPECT_EQ(manager->GetUIComponent("UIShop", true).value(), window("UIShop"));
}

TEST_F(Windows, CloseHidesOrDestroysAndTheRegistryFollows) {
    ASSERT_TRUE(manager->OpenUI("UIShop", true));
    manager->CloseUI("UIShop", false);
    // Opened here means registered, not visible: a hidden window is still opened but not active.
    EXPECT_TRUE(manager->GetUIIsOpened("UIShop"));
    EXPECT_FALSE(manager->GetUIActive("UIShop"));

    // A handle and not a pointer, because it turns false once the window is gone and can still be
    // tested then.
    Handle<UIBase> first = window("UIShop");
    manager->CloseUI("UIShop", true);
    // The entry goes at once, before the frame in which the object itself is destroyed has ended.
    EXPECT_FALSE(manager->GetUIIsOpened("UIShop"));
    h.step();
    EXPECT_FALSE(first) << "destroyed at the end of the frame";
    ASSERT_TRUE(manager->OpenUI("UIShop", true));
    EXPECT_TRUE(manager->GetUIActive("UIShop"));
    EXPECT_NE(window("UIShop"), nullptr);

    // By object: the registered window of that name goes.
    manager->DestroyUI(window("UIShop"));
    EXPECT_FALSE(manager->GetUIIsOpened("UIShop"));

    // Unknown names are ignored.
    manager->CloseUI("UINope", true);
    manager->DestroyUI("UINope");
    // UIMain was not opened in this test, so pausing it has to be harmless too.
    manager->PauseUIMain();
    EXPECT_FALSE(manager->GetUIActive("UINope"));
}

TEST_F(Windows, AMissingOrBrokenResourceIsAnErrorAndRegistersNothing) {
    auto r = manager->OpenUI("UIVip", false);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("resource not found: 'Prefabs/UI/UIVip'"), std::string::npos);
    EXPECT_FALSE(manager->GetUIIsOpened("UIVip"));
    auto b = manager->GetUIComponent("UIBroken", false);
    ASSERT_FALSE(b.ok());
    EXPECT_FALSE(manager->GetUIIsOpened("UIBroken"));
    h.step();
    // A failed opening may already have built an object under the main parent; one frame later it
    // must be gone.
    EXPECT_EQ(main->find("UIBroken"), nullptr) << "the half-made window does not linger";
}

TEST_F(Windows, TypedAccessGivesTheWindowsOwnClassOrSaysWhatItIs) {
    auto tips = manager->GetUIComponent<glintora::UITips>(glintora::UIName::UITips, false);
    ASSERT_TRUE(tips.ok()) << tips.error().message;
    EXPECT_TRUE(tips.value()->gameObject().activeSelf());
    EXPECT_EQ(manager->FindUI<glintora::UITips>("UITips"), tips.value());
    EXPECT_EQ(manager->FindUI<UIBase>("UITips"), tips.value());

    // The type is checked only after the window has been created and shown. The caller gets an
    // error, yet UIShop is open and registered.
    auto shop = manager->GetUIComponent<glintora::UITips>("UIShop", false);
    ASSERT_FALSE(shop.ok());
    EXPECT_EQ(shop.error().message, "window UIShop is a glintora::UIBase, not a glintora::UITips");
    EXPECT_TRUE(manager->GetUIActive("UIShop")) << "created and shown as the untyped form does";
    EXPECT_EQ(manager->FindUI<glintora::UITips>("UIShop"), nullptr);

    EXPECT_EQ(manager->FindUI<UIBase>("UISetting"), nullptr);
    EXPECT_FALSE(manager->GetUIIsOpened("UISetting")) << "FindUI creates nothing";
    // A resource that cannot be loaded is an error in the typed form as well.
    EXPECT_FALSE(manager->GetUIComponent<glintora::UITips>("UIVip", false).ok());
}

// A window whose resource lacks a child it needs is refused with an error
// (and a log line) naming the window and the path.
TEST_F(Windows, AMissingRequiredChildIsAnErrorNamingWindowAndPath) {
    // Two ways to lack the text: the first resource has no txtTips child, the second has the child
    // but no Text component on it. Each has its own message.
    write("Prefabs/UI/UITipsNoText.json", R"({"name": "UITipsNoText",
        "components": [{"type": "UITips"}],
        "children": [{"name": "tipBg", "components": [{"type": "Image"}]}]})");
    write("Prefabs/UI/UITipsBareText.json", R"({"name": "UITipsBareText",
        "components": [{"type": "UITips"}],
        "children": [{"name": "tipBg", "components": [{"type": "Image"}],
          "children": [{"name": "txtTips"}]}]})");
    std::vector<std::string> errors;
    // The listener holds a reference to the local list. It is removed before the first ASSERT,
    // since a failing ASSERT leaves the test and would leave the listener pointing at a dead list.
    auto id = engine::Log::addListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error)
            errors.push_back(e.message);
    });
    auto missing = manager->OpenUI("UITipsNoText", false);
    auto bare = manager->GetUIComponent("UITipsBareText", false);
    engine::Log::removeListener(id);

    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              "UITipsNoText: missing child 'tipBg/txtTips' (engine::Text)");
    ASSERT_FALSE(bare.ok());
    EXPECT_EQ(bare.error().message, "UITipsBareText: child 'tipBg/txtTips' has no engine::Text");
    EXPECT_FALSE(manager->GetUIIsOpened("UITipsNoText"));
    EXPECT_FALSE(manager->GetUIIsOpened("UITipsBareText"));
    ASSERT_FALSE(errors.empty());
    // The log line is searched for the message, not compared whole, so it may carry more text
    // around it.
    EXPECT_NE(errors.front().find("UITipsNoText: missing child 'tipBg/txtTips'"),
              std::string::npos);
    h.step();
    EXPECT_EQ(main->find("UITipsNoText"), nullptr);

    // The shipped toast sets its references on the resource: found as set.
    EXPECT_TRUE(manager->GetUIComponent<glintora::UITips>("UITips", false).ok());
}

TEST_F(Windows, AWindowDestroyedByOtherMeansIsCreatedAgain) {
    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    // Destroyed without telling the manager. Its registry must notice that the object is gone, or
    // the next opening would return a dead window instead of making a new one.
    GameObject::destroy(&window("UIShop")->gameObject());
    h.step();
    EXPECT_FALSE(manager->GetUIIsOpened("UIShop"));
    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    EXPECT_TRUE(manager->GetUIActive("UIShop"));
}

TEST_F(Windows, CloseAllWithOutHidesEveryOtherWindow) {
    for (const char* n : {"UIShop", "UISetting", "UIMain"})
        ASSERT_TRUE(manager->OpenUI(n, false));
    manager->CloseAllUIWithOut(window("UISetting"));
    EXPECT_FALSE(manager->GetUIActive("UIShop"));
    EXPECT_FALSE(manager->GetUIActive("UIMain"));
    EXPECT_TRUE(manager->GetUIActive("UISetting"));
    manager->CloseAllUI();
    EXPECT_FALSE(manager->GetUIActive("UISetting"));
    // CloseAllUI hides and does not destroy, so the window stays registered.
    EXPECT_TRUE(manager->GetUIIsOpened("UISetting"));
}

TEST_F(Windows, PauseBlocksTouchesOnTheHudUntilResumed) {
    ASSERT_TRUE(manager->OpenUI("UIMain", false));
    int clicks = 0;
    window("UIMain")
        ->gameObject()
        .find("Content/btnOk")
        ->getComponent<engine::Button>()
        ->onClick.add([&] { ++clicks; });
    h.step();
    ASSERT_TRUE(h.tap("MainCanvas/UIMain/Content/btnOk"));
    EXPECT_EQ(clicks, 1);
    manager->PauseUIMain();
    // The result of this tap is ignored; what counts is that the click count stays at 1.
    h.tap("MainCanvas/UIMain/Content/btnOk");
    EXPECT_EQ(clicks, 1);
    manager->ResumeUIMain();
    h.tap("MainCanvas/UIMain/Content/btnOk");
    EXPECT_EQ(clicks, 2);

    // Without a canvas group pausing changes nothing.
    UIBase* ui = window("UIMain");
    // Pausing works through the canvas group. Once it is destroyed and the frame has ended,
    // OnPause has nothing to block touches with, so the next tap counts and makes 3.
    engine::GameObject::destroy(ui->canvasGroup.get());
    h.step();
    ui->OnPause();
    h.tap("MainCanvas/UIMain/Content/btnOk");
    EXPECT_EQ(clicks, 3);
}

TEST_F(Windows, ACallbackWindowRunsTheLatestCallbackOnItsButton) {
    std::string got;
    ASSERT_TRUE(manager->OpenUI(
        "UIRate", [&] { got += "a"; }, true));
    h.step();
    h.tap("PopCanvas/UIRate/Content/btnOk");
    EXPECT_EQ(got, "a");
    // Opened again while still showing, without a close in between. Had the second callback been
    // added to the first, the next tap would give "aab".
    ASSERT_TRUE(manager->OpenUI(
        "UIRate", [&] { got += "b"; }, true));
    h.tap("PopCanvas/UIRate/Content/btnOk");
    EXPECT_EQ(got, "ab") << "the new callback replaced the old one";
    // Opening a window without UICallBack with a callback is refused quietly.
    EXPECT_TRUE(manager->OpenUI(
        "UIShop", [&] { got += "x"; }, false));
}

TEST_F(Windows, TheFirstControllerInTheSceneIsTheInstanceAndOthersGo) {
    auto& second = h.scene().createObject("Extra");
    second.addComponent<UIManager>();
    // Taken before the frame ends, to see that the whole object goes and not only the component.
    engine::Handle<GameObject> extra(second);
    EXPECT_EQ(UIManager::Instance(), manager);
    h.step();
    EXPECT_FALSE(extra) << "a second controller's object is destroyed";
    EXPECT_EQ(UIManager::Instance(), manager);
}

class TabletFit : public ShellTest {
protected:
    // A 1536 by 2048 screen in place of the fixture's usual size.
    TabletFit() : ShellTest(1536, 2048) {}
};

TEST_F(TabletFit, ACallbackWindowKeepsThePhoneSizeCentredOnATablet) {
    // The diagonal is 2560 pixels: at 256 dpi that is 10 inches, and at 427 dpi just under 6. The
    // pixel count never changes in this test, so the dpi alone makes it a tablet or a phone.
    engine::Screen::setDpi(256);  // 1536 x 2048 at 256 dpi: 10 inches
    ASSERT_TRUE(manager->OpenUI("UIRate", false));
    auto& t = window("UIRate")->transform();
    // The window keeps 1080 by 1920 around the centre instead of filling the larger screen.
    EXPECT_EQ(t.size(), (engine::Vector2{1080, 1920}));
    EXPECT_EQ(t.anchorMin(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(t.localPosition(), (engine::Vector3{0, 0, 0}));

    engine::Screen::setDpi(427);  // the same pixels on a 6-inch phone
    ASSERT_TRUE(manager->OpenUI("UISetting", false));
    EXPECT_EQ(window("UISetting")->transform().anchorMax(), (engine::Vector2{1, 1}))
        << "layout kept";
    manager->CloseUI("UIRate", false);
    // The window was hidden, not destroyed, so this stretched layout is still there when it is
    // reopened. At the phone dpi, opening must not apply the centred size again.
    window("UIRate")->transform().stretchToParent();
    ASSERT_TRUE(manager->OpenUI("UIRate", false));
    EXPECT_EQ(window("UIRate")->transform().anchorMax(), (engine::Vector2{1, 1}));
}

}  // namespace
