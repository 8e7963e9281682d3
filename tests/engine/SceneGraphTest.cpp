/*
 * Exercises the scene tree: component hooks, deferred destruction, lookup by path, sibling order,
 * copying and reparenting. A recording component appends its hook calls to one global list, and
 * the tests compare that list with the expected order, clearing it between phases. Destruction has
 * two steps, a request and a later flush, and the tests look at the state on both sides of it. The
 * fixture makes its scene current before a test creates objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

// Global because the hooks run inside components, which have no access to the fixture.
std::vector<std::string> g_calls;

// Records every hook as "<object>.<hook>".
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    // Refers to another object, so that a copy can show whether a reference was redirected or
    // kept.
    Handle<GameObject> buddy;
    int value = 0;
    void visitFields(engine::FieldVisitor& v) override {
        v.field("value", value);
        v.field("buddy", buddy);
    }

protected:
    // Reads the object's name at the time of the call, so an instantiated copy logs as
    // "window(Clone)".
    void log(const char* hook) { g_calls.push_back(gameObject().name() + "." + hook); }
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
};

class SceneGraph : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing before a test rather than after it also drops anything logged while an earlier
        // scene was torn down.
        g_calls.clear();
        scene.makeCurrent();
    }
    Scene scene;
};

TEST_F(SceneGraph, LifecycleHooksRunInOrder) {
    GameObject& root = scene.createObject("root");
    GameObject& child = root.addChild("child");
    child.setActive(false);
    root.addComponent<Recorder>();
    child.addComponent<Recorder>();  // inactive: nothing yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.awake", "root.enable"}));

    g_calls.clear();
    // Two frames are needed to show that start runs once, ahead of the first update, while update
    // runs in both.
    scene.update();
    scene.update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.start", "root.update", "root.update"}));

    g_calls.clear();
    // awake and enable happen inside setActive itself. In the next frame child.start comes before
    // root.update, so pending starts run ahead of the updates.
    child.setActive(true);  // first activation wakes it; start waits for the next frame
    scene.update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.awake", "child.enable", "child.start",
                                                 "root.update", "child.update"}));

    g_calls.clear();
    // Both directions go parent first. The child's own active flag is still set, which is why it
    // comes back with the root.
    root.setActive(false);  // the child goes too, without awake again
    root.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.disable", "child.disable", "root.enable",
                                                 "child.enable"}));

    g_calls.clear();
    child.getComponent<Recorder>()->setEnabled(false);
    scene.update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.disable", "root.update"}));

    g_calls.clear();
    GameObject::destroy(&root);
    EXPECT_TRUE(g_calls.empty()) << "destroy is deferred to the end of the frame";
    scene.flushDestroyed();
    // The child has no disable entry because its recorder was switched off above; disable is
    // logged only on leaving the enabled state.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.disable", "root.destroy", "child.destroy"}));
}

TEST_F(SceneGraph, DestroyIsDeferredAndHandlesReadNullAfterwards) {
    GameObject& root = scene.createObject("root");
    GameObject& a = root.addChild("a");
    GameObject& b = a.addChild("b");
    Recorder& rec = b.addComponent<Recorder>();
    Handle<GameObject> ha(a), hb(b);
    Handle<Recorder> hrec(rec);
    Handle<engine::Transform> ht(&b.transform());

    GameObject::destroy(&a);
    EXPECT_TRUE(ha && hb && hrec) << "still there within the frame";
    EXPECT_TRUE(a.isDestroying());
    EXPECT_EQ(root.find("a/b"), &b);
    // Destroying a takes b, its recorder and its transform along. From here on the references a, b
    // and rec dangle, and only the handles and root may be used.
    scene.flushDestroyed();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hrec);
    EXPECT_FALSE(ht);
    EXPECT_EQ(root.childCount(), 0u);
    EXPECT_EQ(root.find("a"), nullptr);
}

TEST_F(SceneGraph, DestroyingAComponentKeepsTheObject) {
    GameObject& o = scene.createObject("o");
    Recorder& r = o.addComponent<Recorder>();
    Handle<Recorder> h(r);
    GameObject::destroy(&r);
    scene.flushDestroyed();
    EXPECT_FALSE(h);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls.back(), "o.destroy");
}

TEST_F(SceneGraph, FindWalksChildNamesAndSceneRoots) {
    GameObject& canvas = scene.createObject("MainCanvas");
    GameObject& btn = canvas.addChild("BG").addChild("Top").addChild("btnHome");
    EXPECT_EQ(canvas.find("BG/Top/btnHome"), &btn);
    // A scene path begins with the root object's name, while GameObject::find begins with a
    // child's. path() gives the form the scene takes.
    EXPECT_EQ(scene.find("MainCanvas/BG/Top/btnHome"), &btn);
    EXPECT_EQ(canvas.find("BG/Nope"), nullptr);
    EXPECT_EQ(btn.path(), "MainCanvas/BG/Top/btnHome");
}

TEST_F(SceneGraph, SiblingIndexOrdersChildren) {
    GameObject& root = scene.createObject("root");
    GameObject& a = root.addChild("a");
    root.addChild("b");
    root.addChild("c");
    // The order a, b, c becomes b, c, a, then a, b, c again, and index 1 finally gives b, a, c.
    a.setAsLastSibling();
    EXPECT_EQ(root.child(2).name(), "a");
    EXPECT_EQ(a.siblingIndex(), 2);
    a.setAsFirstSibling();
    EXPECT_EQ(root.child(0).name(), "a");
    a.setSiblingIndex(1);
    EXPECT_EQ(root.child(1).name(), "a");
}

TEST_F(SceneGraph, InstantiateCopiesDeeplyAndRemapsInnerReferences) {
    GameObject& outside = scene.createObject("outside");
    // Built on the stack and never put into a scene, so it stays untouched by the hooks until it
    // is copied.
    GameObject prefab("window");  // detached, like a loaded resource
    GameObject& panel = prefab.addChild("panel");
    panel.setActive(false);
    panel.transform().setAnchoredPosition({10, 20});
    Recorder& r = prefab.addComponent<Recorder>();
    r.value = 7;
    r.buddy = &panel;
    Recorder& r2 = panel.addComponent<Recorder>();
    // outside is not part of the prefab, so this reference has no counterpart in the copy and must
    // be kept as it is.
    r2.buddy = &outside;
    EXPECT_TRUE(g_calls.empty()) << "a detached prefab runs no hooks";

    GameObject& copy = GameObject::instantiate(prefab, &outside);
    EXPECT_EQ(copy.name(), "window(Clone)");
    GameObject* copyPanel = copy.find("panel");
    ASSERT_NE(copyPanel, nullptr);
    EXPECT_FALSE(copyPanel->activeSelf());
    EXPECT_EQ(copyPanel->transform().anchoredPosition(), (Vector2{10, 20}));
    auto* cr = copy.getComponent<Recorder>();
    EXPECT_EQ(cr->value, 7);
    EXPECT_EQ(cr->buddy.get(), copyPanel) << "inner reference points into the copy";
    EXPECT_EQ(copyPanel->getComponent<Recorder>()->buddy.get(), &outside)
        << "outer reference stays";
    // The copied panel is inactive, so its recorder has not been woken and logs nothing.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"window(Clone).awake", "window(Clone).enable"}));
    EXPECT_EQ(prefab.getComponent<Recorder>()->buddy.get(), &panel) << "the original is untouched";
}

TEST_F(SceneGraph, SetParentKeepsWorldPositionOrLocalValues) {
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    a.transform().setLocalPosition({100, 50, 0});
    a.transform().setLocalScale({2, 2, 1});
    b.transform().setLocalPosition({-30, 0, 0});
    GameObject& c = b.addChild("c");
    c.transform().setLocalPosition({10, 10, 0});
    Vector3 world = c.transform().position();
    // b has scale 1, so the positions add up: -30 + 10 = -20 and 0 + 10 = 10.
    EXPECT_EQ(world, (Vector3{-20, 10, 0}));

    // Keeping the world values means undoing a's transform: the local x becomes (-20 - 100) / 2 =
    // -60, and the local scale 1 / 2 = 0.5.
    c.setParent(&a, true);
    EXPECT_NEAR(c.transform().position().x, -20, 1e-4);
    EXPECT_NEAR(c.transform().position().y, 10, 1e-4);
    EXPECT_NEAR(c.transform().localScale().x, 0.5f, 1e-6);
    EXPECT_NEAR(c.transform().localPosition().x, -60, 1e-4);

    // Now the local values are kept and the object jumps: -30 + -60 = -90 in the world.
    c.setParent(&b, false);
    EXPECT_NEAR(c.transform().localPosition().x, -60, 1e-4);
    EXPECT_NEAR(c.transform().position().x, -90, 1e-4);
    EXPECT_EQ(b.childCount(), 1u);
    EXPECT_EQ(a.childCount(), 0u);
}

TEST_F(SceneGraph, ReparentingUnderAnInactiveParentDisables) {
    GameObject& on = scene.createObject("on");
    GameObject& off = scene.createObject("off");
    off.setActive(false);
    GameObject& o = on.addChild("o");
    o.addComponent<Recorder>();
    // Drops the awake and enable logged by addComponent, leaving just what the two moves cause.
    // Neither move wakes or destroys the component again.
    g_calls.clear();
    o.setParent(&off);
    o.setParent(&on);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.disable", "o.enable"}));
}

}  // namespace
