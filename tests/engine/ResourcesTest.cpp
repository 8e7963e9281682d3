/*
 * Writes small JSON prefabs, atlases and materials to a temporary folder, loads them by path and
 * checks the objects, names or error texts that come back. Paths given to the loader are relative
 * to the content root and carry no extension. The loader is used through static calls, so its root
 * and cache are shared state: the fixture points the root at its own folder before a test and
 * resets it afterwards. Loads return a result that is tested with ok() before its value or error
 * is read. The tests cover building and copying a prefab, the place named in an error, folder
 * listings, reading names without building, and when a cached resource is let go.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/resources/Material.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// The root is a "content" folder inside the temporary one, which is why the expected error texts
// can contain "content/Prefabs/..." whatever the temporary folder is called.
class Content : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineComponents();
        Resources::setRoot(dir.path() / "content");
    }
    // The root is static and outlives the fixture, while dir goes away with it, so the root is
    // reset before the folder it names is gone.
    void TearDown() override { Resources::setRoot({}); }
    // Parent folders come first because an ofstream does not create them. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the next
    // load. Writing to an existing path replaces the file.
    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    testsupport::TempDir dir;
};

TEST_F(Content, PrefabBuildsTreeComponentsSettingsAndReferences) {
    // A sprite is addressed as file, colon, key: the prefab below reaches this star as
    // "Atlas/Common:star".
    write("Atlas/Common.json", R"({"sprites": {
        "star": {"kind": "Shape", "shape": "Star", "color": "#FFD700", "size": [64, 64]},
        "hand": {"emoji": "👆", "size": [120, 120]}}})");
    // holeCenter and holeRadius hold the names of entries in "vectors" and "floats", while
    // holeSoftness is a plain number. The spelling of "_Silder" must match here and in the
    // getFloat call below.
    write("Materials/Mask.json",
          R"({"shader": "Spotlight", "holeCenter": "_Center", "holeRadius": "_Silder",
              "holeSoftness": 24, "floats": {"_Silder": 2000}, "vectors": {"_Center": [0, 0, 0, 0]}})");
    write("Prefabs/UI/Win.json", R"({
      "name": "Win", "rect": {"stretch": true},
      "components": [{"type": "CanvasGroup", "alpha": 0.5}],
      "children": [
        {"name": "btnOk", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [300, 120],
                                   "position": [0, 40], "scale": 1.5, "rotation": 15},
         "components": [
           {"type": "Image", "sprite": "Atlas/Common:star", "color": [1, 0, 0, 0.5],
            "material": "Materials/Mask", "imageType": "Filled", "fillAmount": 0.25},
           {"type": "Button", "targetGraphic": "btnOk", "interactable": false}],
         "children": [{"name": "txt", "active": false,
           "components": [{"type": "Text", "text": "OK", "fontSize": 40, "alignment": "MiddleCenter",
                           "fontStyle": "Bold"}]}]}
      ]})");
    auto prefab = Resources::loadPrefab("Prefabs/UI/Win");
    ASSERT_TRUE(prefab.ok()) << prefab.error().message;
    // win, btn, img and the other pointers taken from the tree belong to the prefab, so the result
    // in prefab has to stay alive until the end of the test.
    const GameObject& win = *prefab.value();
    const GameObject* btn = win.find("btnOk");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->transform().anchorMin(), (Vector2{0.5f, 0}));
    EXPECT_EQ(btn->transform().sizeDelta(), (Vector2{300, 120}));
    // A single scale number sets x and y and leaves z at 1, so 1.5 reads back as (1.5, 1.5, 1).
    EXPECT_EQ(btn->transform().localScale(), (Vector3{1.5f, 1.5f, 1}));
    EXPECT_EQ(btn->transform().localEulerAngles().z, 15);
    auto* img = btn->getComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite.shape, ShapeKind::Star);
    EXPECT_EQ(img->sprite.kind, SpriteKind::Shape);
    EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(img->type, Image::Type::Filled);
    ASSERT_TRUE(img->material);
    EXPECT_EQ(img->material->getFloat("_Silder"), 2000);
    EXPECT_EQ(img->material->holeSoftness, 24);
    // The path "btnOk" is taken from the prefab's root, not from the object that carries the
    // Button: btnOk has no child of that name.
    auto* b = btn->getComponent<Button>();
    EXPECT_EQ(b->targetGraphic.get(), img)
        << "a reference resolves to the component of the wanted type";
    EXPECT_FALSE(b->interactable());
    // find also returns inactive objects; txt is switched off in the JSON and is still reached by
    // its path.
    const GameObject* txt = win.find("btnOk/txt");
    EXPECT_FALSE(txt->activeSelf());
    EXPECT_EQ(txt->getComponent<Text>()->fontStyle, FontStyle::Bold);

    // Cached and shared until unused.
    EXPECT_EQ(Resources::loadPrefab("Prefabs/UI/Win").value().get(), &win);

    // An instance is a working copy.
    Scene scene;
    scene.makeCurrent();
    GameObject& copy = GameObject::instantiate(win);
    // Comparing with the copy's own Image proves the reference was remapped. Copied as it stood,
    // it would still equal img in the prefab.
    EXPECT_EQ(copy.find("btnOk")->getComponent<Button>()->targetGraphic.get(),
              copy.find("btnOk")->getComponent<Image>());
    EXPECT_EQ(copy.find("btnOk")->getComponent<Image>()->material, img->material)
        << "materials are shared";

    // "hand" gives no kind; its "emoji" key is enough to make it an Emoji sprite. The sprite's
    // name is its key in the atlas.
    auto sprite = Resources::loadSprite("Atlas/Common:hand");
    ASSERT_TRUE(sprite.ok());
    EXPECT_EQ(sprite.value().kind, SpriteKind::Emoji);
    EXPECT_EQ(sprite.value().name, "hand");
}

// Each broken prefab is loaded and its message searched for a fragment, so text around the
// fragment may change freely. A place is written as a JSON pointer with indexes from 0:
// "/children/0/components/0/type" is the type of the first component of the first child.
TEST_F(Content, ErrorsNameTheFileAndThePlace) {
    write("Prefabs/Syntax.json", "{\"name\": \"x\",\n \"children\": [}");
    write("Prefabs/BadType.json",
          R"({"name": "x", "children": [{"name": "y", "components": [{"type": "Imgae"}]}]})");
    write("Prefabs/BadField.json",
          R"({"name": "x", "components": [{"type": "Image", "colour": "#fff"}]})");
    write("Prefabs/BadValue.json",
          R"({"name": "x", "components": [{"type": "Text", "fontSize": "big"}]})");
    write("Prefabs/BadRef.json",
          R"({"name": "x", "components": [{"type": "Button", "targetGraphic": "nope"}]})");
    // Here the path does resolve, but y has no components, so it is the lookup of a Graphic that
    // fails. In BadRef the path itself leads nowhere.
    write(
        "Prefabs/WrongKind.json",
        R"({"name": "x", "children": [{"name": "y"}], "components": [{"type": "Button", "targetGraphic": "y"}]})");
    // No such atlas is written. The error still names the prefab and the field that asked for it,
    // not just the absent atlas.
    write("Prefabs/BadSprite.json",
          R"({"name": "x", "components": [{"type": "Image", "sprite": "Atlas/None:a"}]})");
    write("Prefabs/BadEnum.json",
          R"({"name": "x", "components": [{"type": "Text", "alignment": "Middle"}]})");
    write("Prefabs/NoName.json", R"({"components": []})");
    // The child includes the file it stands in, so without a check for prefabs already being
    // loaded this would recurse without end.
    write("Prefabs/Loop.json", R"({"name": "x", "children": [{"prefab": "Prefabs/Loop"}]})");
    struct Case {
        const char* path;
        const char* expected;
    };
    // Nothing is written for the last two paths, so their fragments give the requested path or the
    // reason instead of a place in a JSON file.
    const Case cases[] = {
        {"Prefabs/Syntax",
         "content/Prefabs/Syntax.json: [json.exception.parse_error.101] parse error at line 2"},
        {"Prefabs/BadType",
         "content/Prefabs/BadType.json: /children/0/components/0/type: unknown component type "
         "'Imgae'"},
        {"Prefabs/BadField",
         "content/Prefabs/BadField.json: /components/0/colour: unknown setting of Image"},
        {"Prefabs/BadValue",
         "content/Prefabs/BadValue.json: /components/0/fontSize: expected a whole number, found a "
         "string"},
        {"Prefabs/BadRef",
         "content/Prefabs/BadRef.json: /components/0/targetGraphic: no object at path 'nope'"},
        {"Prefabs/WrongKind",
         "content/Prefabs/WrongKind.json: /components/0/targetGraphic: object 'y' has no Graphic"},
        {"Prefabs/BadSprite",
         "content/Prefabs/BadSprite.json: /components/0/sprite: resource not found: 'Atlas/None'"},
        {"Prefabs/BadEnum",
         "content/Prefabs/BadEnum.json: /components/0/alignment: expected one of UpperLeft"},
        {"Prefabs/NoName", "content/Prefabs/NoName.json: /: an object needs a \"name\" string"},
        {"Prefabs/Loop", "/children/0/prefab: prefab 'Prefabs/Loop' includes itself"},
        {"Prefabs/Missing", "resource not found: 'Prefabs/Missing'"},
        {"../etc/passwd", "leaves the content folder"},
    };
    for (const auto& c : cases) {
        auto r = Resources::loadPrefab(c.path);
        // ASSERT leaves the test on an unexpected success, before error() is read from a result
        // that has none.
        ASSERT_FALSE(r.ok()) << c.path;
        EXPECT_NE(r.error().message.find(c.expected), std::string::npos)
            << c.path << " gave: " << r.error().message;
    }
}

TEST_F(Content, FolderListingAndNestedPrefabs) {
    write("Prefabs/FindItems/UIFindItemsLevel12.json", R"({"name": "UIFindItemsLevel12"})");
    write("Prefabs/FindItems/UIFindItemsLevel3.json", R"({"name": "UIFindItemsLevel3"})");
    // Sits among the prefabs to show the difference between the two calls: loadAllPrefabs passes
    // over it, list reports it as "readme".
    write("Prefabs/FindItems/readme.txt", "not a prefab");
    write("Prefabs/Common/Close.json", R"({"name": "btnClose", "rect": {"size": [80, 80]},
        "components": [{"type": "Image"}, {"type": "Button", "targetGraphic": ""}]})");
    write("Prefabs/Dialog.json", R"({"name": "Dialog", "children": [
        {"prefab": "Prefabs/Common/Close", "name": "btnX", "rect": {"position": [10, 20]}}]})");

    auto all = Resources::loadAllPrefabs("Prefabs/FindItems");
    ASSERT_TRUE(all.ok()) << all.error().message;
    ASSERT_EQ(all.value().size(), 2u);
    // Names are compared as text, not by number: at the first difference '1' sorts before '3', so
    // Level12 precedes Level3.
    EXPECT_EQ(all.value()[0]->name(), "UIFindItemsLevel12") << "file-name order";
    EXPECT_EQ(Resources::list("Prefabs/FindItems"),
              (std::vector<std::string>{"UIFindItemsLevel12", "UIFindItemsLevel3", "readme"}));

    auto d = Resources::loadPrefab("Prefabs/Dialog");
    ASSERT_TRUE(d.ok()) << d.error().message;
    // The including entry is laid over the included prefab setting by setting: the name and
    // position come from Dialog, while the size of 80 x 80 is kept from Close.
    const GameObject* x = d.value()->find("btnX");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->transform().sizeDelta(), (Vector2{80, 80}));
    EXPECT_EQ(x->transform().anchoredPosition(), (Vector2{10, 20}));
    EXPECT_EQ(x->getComponent<Button>()->targetGraphic.get(), x->getComponent<Image>());
}

TEST_F(Content, PrefabNamesReadOnlyTheRootNameYetAgreeWithTheBuiltPrefabs) {
    write("Prefabs/Common/Close.json", R"({"name": "btnClose"})");
    // Each file's root name as loadAllPrefabs gives it, however the file is laid out.
    write("Prefabs/Levels/a_first.json", R"({"name": "A", "children": [{"name": "inner"}]})");
    // The child's "name" comes before the root's in the text, so taking the first one found would
    // wrongly give "inner".
    write("Prefabs/Levels/b_late.json",
          R"({"rect": {"stretch": true}, "children": [{"name": "inner", "children": []}],
              "name": "B"})");
    // Without a name of its own the root takes the included prefab's, btnClose; in d_renamed the
    // entry's own name wins.
    write("Prefabs/Levels/c_nested.json", R"({"prefab": "Prefabs/Common/Close"})");
    write("Prefabs/Levels/d_renamed.json", R"({"prefab": "Prefabs/Common/Close", "name": "D"})");
    // In a raw string the backslashes reach the JSON parser, which decodes the escapes to a space
    // and two quotes.
    write("Prefabs/Levels/e_escaped.json", R"({"name": "E\u0020\"q\""})");
    write("Prefabs/Levels/notes.txt", R"({"name": "not a prefab"})");
    auto names = Resources::prefabNames("Prefabs/Levels");
    ASSERT_TRUE(names.ok()) << names.error().message;
    EXPECT_EQ(names.value(), (std::vector<std::string>{"A", "B", "btnClose", "D", "E \"q\""}));
    auto built = Resources::loadAllPrefabs("Prefabs/Levels");
    ASSERT_TRUE(built.ok()) << built.error().message;
    std::vector<std::string> builtNames;
    for (const auto& p : built.value())
        builtNames.push_back(p->name());
    EXPECT_EQ(builtNames, names.value());

    // A prefab that cannot give a name is an error naming its file, as when built.
    struct Bad {
        const char* text;
        const char* expected;
    };
    // The third text breaks off before its name is reached, and the fourth has an array as its
    // root, so neither can give a name.
    for (const Bad& c : {Bad{R"({"components": []})", "needs a \"name\""},
                         Bad{R"({"name": 7})", "needs a \"name\" string"},
                         Bad{R"({"rect": {"size": [1, }, "name": "x"})", "Bad/z_bad.json"},
                         Bad{R"([{"name": "x"}])", "z_bad.json"}}) {
        // The cases reuse one path, so the cache is emptied to keep an earlier case from answering
        // for the text written next.
        Resources::clearCache();
        write("Prefabs/Bad/z_bad.json", c.text);
        auto r = Resources::prefabNames("Prefabs/Bad");
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().message.find(c.expected), std::string::npos)
            << c.text << " gave: " << r.error().message;
    }
}

TEST_F(Content, UnloadUnusedAssetsKeepsWhatIsHeld) {
    write("Materials/M.json", R"({"floats": {"a": 1}})");
    auto held = Resources::loadMaterial("Materials/M").value();
    Resources::unloadUnusedAssets();
    // Pointer equality shows the entry survived because held still refers to it. The result of
    // this load is a temporary and does not count as a holder afterwards.
    EXPECT_EQ(Resources::loadMaterial("Materials/M").value(), held);
    // Changes the shared object in memory, not the file. Once held lets go and the entry is
    // unloaded, a new load reads 1; a value of 5 would mean the old object was still cached.
    held->setFloat("a", 5);
    held.reset();
    Resources::unloadUnusedAssets();
    EXPECT_EQ(Resources::loadMaterial("Materials/M").value()->getFloat("a"), 1)
        << "reloaded from disk";
}

}  // namespace
