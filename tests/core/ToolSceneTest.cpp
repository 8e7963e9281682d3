/*
 * Checks the parts of Tool that need a scene or a resource folder. One test places a child under a
 * moved and scaled parent and compares world positions. The other writes small prefab files to a
 * temporary folder, points the shared resource root at it and reads level numbers back, first from
 * well-formed names, then with a malformed one added.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/Tool.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using glintora::Tool;

TEST(ToolScene, ClearPivotOffsetGivesTheRectCentreWhateverThePivot) {
    GameObject parent("parent");
    parent.transform().setLocalPosition({100, 50, 0});
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = parent.addChild("child");
    child.transform().setSizeDelta({200, 100});
    child.transform().setPivot({0, 1});  // top-left pivot
    child.transform().setLocalPosition({10, 20, 0});
    Vector3 centre = Tool::Clear_Pivot_Offset(child.transform());
    // Local centre: (10 + 0.5 * 200, 20 - 0.5 * 100) = (110, -30); world: x2 + (100, 50).
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, -10, 1e-3);

    child.transform().setPivot({0.5f, 0.5f});
    child.transform().setLocalPosition({10, 20, 0});
    Vector3 same = Tool::Clear_Pivot_Offset(child.transform());
    EXPECT_EQ(same, child.transform().position()) << "a centred pivot is its own centre";
}

TEST(ToolScene, GetLocalLevelReadsPictureNumbersFromTheLevelPrefabs) {
    testsupport::TempDir dir;
    auto folder = dir.path() / "Prefabs/FindItems";
    std::filesystem::create_directories(folder);
    auto prefab = [&](const std::string& file, const std::string& name) {
        std::ofstream(folder / (file + ".json")) << R"({"name": ")" + name + R"("})";
    };
    prefab("UIFindItemsLevel12", "UIFindItemsLevel12");
    prefab("UIFindItemsLevel3", "UIFindItemsLevel3");
    prefab("UIFindItemsLevel7.5", "UIFindItemsLevel7.5");
    engine::Resources::setRoot(dir.path());
    auto levels = Tool::GetLocalLevel();
    ASSERT_TRUE(levels.ok()) << levels.error().message;
    // 12 comes before 3 because the expected order is that of the names as text, not of the
    // numbers.
    EXPECT_EQ(levels.value(), (std::vector<double>{12, 3, 7.5})) << "in the folder's order";

    prefab("UIFindItemsLevelX", "UIFindItemsLevelX");
    // Drops whatever the first call left cached, so that the file just added can be seen.
    engine::Resources::clearCache();
    auto bad = Tool::GetLocalLevel();
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().message.find("format error"), std::string::npos);
    // The root is static state that outlasts this test, while the temporary folder does not.
    engine::Resources::setRoot({});
}

}  // namespace
