// Icon set files: vector icons loaded like an atlas, strictly.

#include <gtest/gtest.h>

#include <fstream>

#include <SDL.h>

#include "TempDir.h"
#include "engine/render/VectorImage.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// "dot" takes the set's 32 x 32, "wide" overrides only its width and "broken" holds a body that is
// valid JSON text but malformed SVG. The set must therefore load as a whole, with the failure
// confined to that one icon.
constexpr const char* kSet = R"({"prefix": "t", "width": 32, "height": 32, "icons": {
    "dot": {"body": "<circle cx=\"16\" cy=\"16\" r=\"8\" fill=\"#00ff00\"/>"},
    "wide": {"body": "<rect width=\"64\" height=\"32\" fill=\"#0000ff\"/>", "width": 64},
    "broken": {"body": "<circle cx=\"16\" <<"}}})";

// Gives each test its own content root in a temporary directory with a fresh Icons/Test set, so
// tests can write prefabs or faulty sets next to it.
class IconSetContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Components are registered first, since a prefab names them by type string, such as
        // "Image", when it is loaded.
        registerEngineComponents();
        Resources::setRoot(dir.path() / "content");
        write("Icons/Test.json", kSet);
    }
    // The root is static and outlives the fixture. Without the reset a later test in the same
    // process, such as the one on the shipped icons, would look in this directory.
    void TearDown() override { Resources::setRoot({}); }
    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before any loader opens it.
        std::ofstream(p) << text;
    }
    testsupport::TempDir dir;
};

TEST_F(IconSetContent, IconsAreVectorSpritesAPrefabCanName) {
    // A sprite name is the set's path without its extension, a colon, and the icon:
    // "Icons/Test:dot" is "dot" in Icons/Test.json.
    write("Prefabs/P.json", R"({"name": "P", "children": [
        {"name": "imgDot", "components": [{"type": "Image", "sprite": "Icons/Test:dot"}]}]})");
    auto prefab = Resources::loadPrefab("Prefabs/P");
    ASSERT_TRUE(prefab.ok()) << prefab.error().message;
    const Image* img = prefab.value()->find("imgDot")->getComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite.kind, SpriteKind::Vector);
    EXPECT_EQ(img->sprite.size, (Vector2{32, 32}));
    ASSERT_TRUE(img->sprite.vector);
    EXPECT_EQ(img->sprite.vector->name(), "Icons/Test:dot");

    auto wide = Resources::loadSprite("Icons/Test:wide");
    ASSERT_TRUE(wide.ok()) << wide.error().message;
    EXPECT_EQ(wide.value().size, (Vector2{64, 32})) << "an icon's own width counts";
    // One picture per icon, shared by every sprite that names it.
    EXPECT_EQ(Resources::loadSprite("Icons/Test:dot").value().vector, img->sprite.vector);
}

TEST_F(IconSetContent, MissingIconIsAnErrorNamingTheSetTheIconAndThePlace) {
    auto s = Resources::loadSprite("Icons/Test:pear");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, "icon set 'Icons/Test' has no icon 'pear'");

    // The same missing icon reached through a prefab: the message must keep the cause and add the
    // file and the JSON path of the property, counted from zero, so that the content's author can
    // find it.
    write("Prefabs/P.json", R"({"name": "P", "children": [
        {"name": "imgPear", "components": [{"type": "Image", "sprite": "Icons/Test:pear"}]}]})");
    auto prefab = Resources::loadPrefab("Prefabs/P");
    ASSERT_FALSE(prefab.ok());
    EXPECT_NE(prefab.error().message.find("P.json"), std::string::npos) << prefab.error().message;
    EXPECT_NE(prefab.error().message.find("/children/0/components/0/sprite"), std::string::npos)
        << prefab.error().message;
    EXPECT_NE(prefab.error().message.find("has no icon 'pear'"), std::string::npos)
        << prefab.error().message;
}

TEST_F(IconSetContent, MalformedSetsAreRefusedWithThePlace) {
    // `place` is the JSON path of the fault followed by the start of its message; it is looked for
    // right after the file name.
    struct Case {
        const char* json;
        const char* place;
    };
    // Each entry has one fault, so the message can only be about that one. A negative width and a
    // width given as text share the wording "expected a number".
    const Case cases[] = {
        {R"({"icons": {"a": {"body": "<g/>"}}, "colour": 1})", "/colour: unknown icon set setting"},
        {R"({"icons": []})", "/icons: expected an object"},
        {R"({"icons": {"a": {}}})", "/icons/a: an icon needs a \"body\""},
        {R"({"icons": {"a": {"body": ""}}})", "/icons/a/body: expected the SVG elements"},
        {R"({"icons": {"a": {"body": "<g/>", "rotate": 1}}})",
         "/icons/a/rotate: unknown icon setting"},
        {R"({"icons": {"a": {"body": "<g/>", "width": -2}}})", "/icons/a/width: expected a number"},
        {R"({"width": "big", "icons": {}})", "/width: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // All cases reuse the name Icons/Bad, so a cached result from the previous case must not
        // answer for the new text.
        Resources::clearCache();
        write("Icons/Bad.json", c.json);
        auto atlas = Resources::loadAtlas("Icons/Bad");
        ASSERT_FALSE(atlas.ok());
        EXPECT_NE(atlas.error().message.find("Bad.json: " + std::string(c.place)),
                  std::string::npos)
            << atlas.error().message;
    }
}

TEST_F(IconSetContent, ABodyThatDoesNotParseIsAnErrorOnceAndDrawsNothing) {
    auto broken = Resources::loadSprite("Icons/Test:broken");
    ASSERT_TRUE(broken.ok()) << "bodies are parsed when first drawn or checked";
    Status parsed = broken.value().vector->parse();
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().message.find("vector image 'Icons/Test:broken' does not parse"),
              std::string::npos)
        << parsed.error().message;
    // Drawing a body that failed to parse yields a null surface, which callers have to expect even
    // from a sprite that loaded.
    EXPECT_EQ(broken.value().vector->rasterize(32, 32), nullptr);

    auto dot = Resources::loadSprite("Icons/Test:dot");
    ASSERT_TRUE(dot.value().vector->parse().ok());
    // Drawn at twice the icon's size: the circle at 16, 16 with radius 8 becomes one at 32, 32
    // with radius 16.
    SurfacePtr px = dot.value().vector->rasterize(64, 64);
    ASSERT_TRUE(px);
    // The pitch is the length of a row in bytes and may exceed width x 4, so the row offset is
    // added to a byte pointer before the cast to 32-bit pixels. The top byte of a pixel is alpha
    // and the second lowest is green.
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(px->pixels) +
                                                      y * px->pitch)[x];
    };
    EXPECT_EQ(pixel(32, 32), 0xFF00FF00u) << "centre of the circle, opaque green";
    EXPECT_EQ(pixel(2, 2) >> 24, 0u) << "outside the circle, clear";
    // Straight alpha on the soft edge: the colour stays green, only alpha drops.
    for (int x = 0; x < 64; ++x) {
        // Row 32 runs through the centre and crosses the soft edge near x = 16 and x = 48.
        const std::uint32_t p = pixel(x, 32);
        const std::uint32_t a = p >> 24;
        // Only partly covered pixels matter. With premultiplied colour a pixel of alpha 128 would
        // hold a green of about 128 and fail the check for 250.
        if (a > 16 && a < 240) {
            EXPECT_GE((p >> 8) & 0xFF, 250u) << "edge pixel " << x << " keeps its green";
        }
    }
}

TEST(ShippedIcons, EveryIconOfTheShippedSetParses) {
    auto atlas = Resources::loadAtlas("Icons/FluentEmojiFlat");
    ASSERT_TRUE(atlas.ok()) << atlas.error().message;
    // Keeps the loop below from passing on a set that is nearly empty.
    EXPECT_GT(atlas.value()->spriteCount(), 100u);
    for (const std::string& name : atlas.value()->spriteNames()) {
        auto s = atlas.value()->getSprite(name);
        // Loading does not parse the bodies, so a good atlas proves nothing about its icons; each
        // has to be parsed here.
        Status parsed = s->vector->parse();
        EXPECT_TRUE(parsed.ok()) << parsed.error().message;
    }
}

}  // namespace
