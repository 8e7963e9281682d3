/*
 * Checks the order in which graphics are drawn when canvases nest and carry sorting orders. One
 * scene holds a main canvas, a pop-up canvas at order 10 and a window faded to half. A canvas
 * nested on the window's list is then changed step by step, and drawOrder walks the scene afresh
 * after each change. The steps share that scene, so a result depends on the changes before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIWalker.h"

namespace {

using namespace engine;

GameObject& image(GameObject& parent, const char* name) {
    GameObject& o = parent.addChild(name);
    o.addComponent<Image>();
    return o;
}

Canvas& nestedCanvas(GameObject& o, int order, bool overrideSorting) {
    auto& c = o.addComponent<Canvas>();
    c.sortingOrder = order;
    c.overrideSorting = overrideSorting;
    return c;
}

// "name@alpha" of every graphic in draw order.
std::vector<std::string> drawOrder(const Scene& scene) {
    std::vector<std::string> out;
    UIWalker::walk(scene, [&](const GraphicVisit& v) {
        // The cast drops the fraction of the percentage: 0.5 gives "@50" and an unfaded graphic
        // "@100".
        out.push_back(v.graphic->gameObject().name() + "@" +
                      std::to_string(static_cast<int>(v.alpha * 100)));
    });
    return out;
}

TEST(CanvasSorting, NestedCanvasThatOverridesSortingIsALayerOfItsOwn) {
    Scene scene;
    GameObject& main = scene.createObject("Main");
    main.addComponent<Canvas>();
    GameObject& pop = scene.createObject("Pop");
    pop.addComponent<Canvas>().sortingOrder = 10;
    image(pop, "popImage");

    GameObject& window = main.addChild("Window");
    window.addComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& list = image(window, "list");
    image(list, "listItem");
    image(window, "after");
    // The canvas goes on an object that already has an Image, so that image moves into the new
    // layer along with its child.
    Canvas& c = nestedCanvas(list, 100, true);

    EXPECT_EQ(drawOrder(scene),
              (std::vector<std::string>{"after@50", "popImage@100", "list@50", "listItem@50"}))
        << "above the pop-up canvas, still faded by the window's group";

    // 5 lies between the main canvas, which sorts as 0, and the pop-up at 10, so the list comes
    // after "after" but before "popImage".
    c.sortingOrder = 5;
    EXPECT_EQ(drawOrder(scene),
              (std::vector<std::string>{"after@50", "list@50", "listItem@50", "popImage@100"}));

    c.sortingOrder = 0;
    EXPECT_EQ(drawOrder(scene),
              (std::vector<std::string>{"after@50", "list@50", "listItem@50", "popImage@100"}))
        << "an equal order comes after the canvas it sits in";

    // From here the nested order is ignored and hierarchy order decides: "list" was added before
    // its sibling "after".
    c.overrideSorting = false;
    EXPECT_EQ(drawOrder(scene),
              (std::vector<std::string>{"list@50", "listItem@50", "after@50", "popImage@100"}))
        << "without the override it is drawn in its place";

    c.overrideSorting = true;
    c.sortingOrder = 100;
    list.setActive(false);
    EXPECT_EQ(drawOrder(scene), (std::vector<std::string>{"after@50", "popImage@100"}));
    list.setActive(true);
    window.setActive(false);
    EXPECT_EQ(drawOrder(scene), (std::vector<std::string>{"popImage@100"}))
        << "a layer inside an inactive object is not drawn";

    // Layers nest: one inside another is placed by its own order.
    window.setActive(true);
    GameObject& inner = image(list, "inner");
    // At -1 "inner" is drawn before the main canvas's own graphics, although the layer around it
    // sits at 100. It still takes the window's fade.
    nestedCanvas(inner, -1, true);
    EXPECT_EQ(drawOrder(scene), (std::vector<std::string>{"inner@50", "after@50", "popImage@100",
                                                          "list@50", "listItem@50"}));
}

}  // namespace
