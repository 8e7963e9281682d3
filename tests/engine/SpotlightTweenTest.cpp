// The shipped spotlight material: a private copy on an image, its hole
// radius tweened linearly as the guide and the hint do, drawn as a hole.

#include <gtest/gtest.h>

#include <memory>

#include "engine/resources/Material.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace {

using namespace engine;

// Follows one material from the loaded asset through a tween to the draw list. The image gets a
// copy because the loaded material is shared: animating it directly would change the radius of
// 2000 that the asset is expected to keep.
TEST(SpotlightTween, GuideMaskHoleShrinksLinearlyOnAPrivateCopy) {
    SceneHarness h{1080, 1920, 0.05f};
    auto shared = Resources::loadMaterial("Materials/GuideMask");
    ASSERT_TRUE(shared.ok()) << shared.error().message;
    EXPECT_EQ(shared.value()->shader, "Spotlight");
    EXPECT_EQ(shared.value()->holeCenterProperty, "_Center");
    EXPECT_EQ(shared.value()->holeRadiusProperty, "_Silder");

    GameObject& canvas = h.scene().createObject("canvas");
    canvas.addComponent<Canvas>();
    GameObject& mask = canvas.addChild("imgMask");
    mask.transform().setSize({1080, 1920});
    auto& img = mask.addComponent<Image>();
    img.color = Color{0, 0, 0, 0.7f};
    auto material = std::make_shared<Material>(*shared.value());
    img.material = material;
    material->setVector("_Center", {100, -200, 0, 0});
    material->setFloat("_Silder", 2000);

    bool done = false;
    UITweens::materialFloat(material, "_Silder", 70, 0.5f).setEase(Ease::Linear).onComplete([&] {
        done = true;
    });
    // Half of the 0.5 second tween: 2000 - (2000 - 70) / 2 = 1035. Another easing could give a
    // different midpoint, so this pins the linear one.
    h.advance(0.25f);
    EXPECT_NEAR(material->getFloat("_Silder"), 1035, 0.5) << "halfway, linear";
    h.advance(0.25f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(material->getFloat("_Silder"), 70);
    EXPECT_FLOAT_EQ(shared.value()->getFloat("_Silder"), 2000) << "the asset is untouched";

    // Draws a frame after the tween has ended, so the command carries the final radius. The mask
    // is the one image on the canvas, hence a single command.
    h.step();
    const auto& cmds = h.drawList().commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_FLOAT_EQ(cmds[0].holeRadius, 70);
    // The centre moves from world to target pixels: 540 + 100 = 640 and, with y turned downwards,
    // 960 + 200 = 1160.
    EXPECT_FLOAT_EQ(cmds[0].holeCenter.x, 640);  // world (100, -200) on 1080 x 1920
    EXPECT_FLOAT_EQ(cmds[0].holeCenter.y, 1160);
}

}  // namespace
