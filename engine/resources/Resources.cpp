/*
 * Turns content paths into parsed JSON and builds prefabs, atlases, materials and scenes from it.
 * For a cached asset the path is normalised and looked up; on a miss findFile locates the file
 * under the root, readJson parses it and a builder makes the asset, which is stored if the build
 * succeeds. Scenes and settings also go through readJson but are not cached. The root and the
 * three asset maps live in one process-wide object, so setRoot empties the maps before it changes
 * the root. prefabNames takes a shorter way that can stop reading at the root name.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/resources/IconSet.h"
#include "engine/resources/JsonValues.h"
#include "engine/resources/Material.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Keys are normalised content paths. Materials are the one kind held as non-const, so a change
// made through one loaded pointer shows to every holder.
struct Cache {
    fs::path root;
    std::map<std::string, std::shared_ptr<const GameObject>, std::less<>> prefabs;
    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Paths are content-relative with '/' separators; anything that climbs out
// of the content folder is refused.
Result<std::string> normalise(std::string_view path) {
    // "\Prefabs\UI\" becomes "Prefabs/UI", so both spellings share one cache entry and the asset
    // is not loaded twice.
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/')
        p.erase(0, 1);
    while (!p.empty() && p.back() == '/')
        p.pop_back();
    // Whole segments are compared: "a..b" passes, while "a/../b" is refused even though it would
    // resolve inside the folder.
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == "..")
            return makeError("resource path '" + std::string(path) + "' leaves the content folder");
    return p;
}

// Shows the path relative to the root's parent, so the content folder's own name stays in the
// message: "content/Prefabs/UI/UITips.json" for a root of /game/content. If no relative path can
// be made, the path is shown as it is.
std::string display(const fs::path& file) {
    std::error_code ec;
    fs::path rel = fs::relative(file, Resources::root().parent_path(), ec);
    return ec || rel.empty() ? file.string() : rel.generic_string();
}

Result<json> parseJson(const std::string& text, const fs::path& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's message carries line and column; keep it whole.
        return makeError(display(file) + ": " + e.what());
    }
}

// The parsed JSON asset for `path`; `file` names the file that was read.
Result<json> readJson(std::string_view path, fs::path& file) {
    auto f = Resources::findFile(path, {".json"});
    if (!f)
        return f.error();
    // Written only once a file is found; after a lookup error the caller's `file` is unchanged.
    file = f.value();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return makeError(display(file) + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseJson(ss.str(), file);
}

// The asset cached in `assets` under the normalised `path`, else the one
// `build(json, shown file name, key)` makes from its JSON file, then cached.
template <class T, class Build>
Result<std::shared_ptr<T>> cachedJsonAsset(
    std::map<std::string, std::shared_ptr<T>, std::less<>>& assets, std::string_view path,
    Build build) {
    auto key = normalise(path);
    if (!key)
        return key.error();
    if (auto it = assets.find(key.value()); it != assets.end())
        return it->second;
    fs::path file;
    auto j = readJson(key.value(), file);
    if (!j)
        return j.error();
    // Nothing is stored until `build` succeeds, so a broken file is read and reported afresh on
    // the next call. No iterator is kept across the build, which leaves a builder free to load
    // other assets into the same map.
    Result<std::shared_ptr<T>> made = build(j.value(), display(file), key.value());
    if (made)
        assets[key.value()] = made.value();
    return made;
}

// A material asset: shader, the spotlight's property names, start values.
Result<std::shared_ptr<Material>> buildMaterial(const json& root, const std::string& file,
                                                const std::string& key) {
    std::string where = file + ": ";
    if (!root.is_object())
        return makeError(where + "/: a material is an object");
    auto m = std::make_shared<Material>();
    m->name = key;
    // Each key must be one of those handled below. A misspelt one reaches the final else and fails
    // the whole load, where ignoring it would leave a default in place unnoticed.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& k = it.key();
        if (k == "shader" || k == "holeCenter" || k == "holeRadius") {
            if (!it->is_string())
                return makeError(where + "/" + k + ": expected a string");
            std::string v = it->get<std::string>();
            if (k == "shader") {
                if (v != "Default" && v != "Spotlight")
                    return makeError(where + "/shader: unknown shader '" + v +
                                     "' (Default, Spotlight)");
                m->shader = v;
            } else {
                (k == "holeCenter" ? m->holeCenterProperty : m->holeRadiusProperty) = v;
            }
        } else if (k == "holeSoftness") {
            if (!it->is_number() || it->get<float>() < 0)
                return makeError(where + "/holeSoftness: expected a number of at least 0");
            m->holeSoftness = it->get<float>();
        } else if (k == "floats") {
            if (!it->is_object())
                return makeError(where + "/floats: expected an object");
            for (auto f = it->begin(); f != it->end(); ++f) {
                if (!f->is_number())
                    return makeError(where + "/floats/" + f.key() + ": expected a number");
                m->setFloat(f.key(), f->get<float>());
            }
        } else if (k == "vectors") {
            if (!it->is_object())
                return makeError(where + "/vectors: expected an object");
            for (auto v = it->begin(); v != it->end(); ++v) {
                Vector4 vec;
                std::string e = JsonValues::read(*v, vec);
                if (!e.empty())
                    return makeError(where + "/vectors/" + v.key() + ": " + e);
                m->setVector(v.key(), vec);
            }
        } else {
            return makeError(
                where + "/" + k +
                ": unknown material setting (shader, holeCenter, holeRadius, holeSoftness, floats, "
                "vectors)");
        }
    }
    // Checked after the loop, when all settings have been read, so the outcome does not depend on
    // key order.
    if (m->shader == "Spotlight" &&
        (m->holeCenterProperty.empty() || m->holeRadiusProperty.empty()))
        return makeError(where +
                         "/: a Spotlight material names its holeCenter and holeRadius properties");
    return m;
}

}  // namespace

// Cache keys are relative to the root, so entries from the old root must go, or the same path
// would still return the old folder's asset. An empty `root` makes the next root() call choose
// again from the environment.
void Resources::setRoot(fs::path root) {
    clearCache();
    cache().root = std::move(root);
}

// The first choice that applies is stored, so later changes to the environment have no effect
// until setRoot is called. A variable that is set but empty counts as unset.
fs::path Resources::root() {
    if (!cache().root.empty())
        return cache().root;
    if (const char* c = std::getenv("GLINTORA_CONTENT_DIR"); c && *c)
        return cache().root = c;
    if (const char* s = std::getenv("GLINTORA_SOURCE_DIR"); s && *s)
        return cache().root = fs::path(s) / "content";
#ifdef GLINTORA_DEFAULT_CONTENT_DIR
    return cache().root = GLINTORA_DEFAULT_CONTENT_DIR;
#else
    return cache().root = "content";
#endif
}

Result<fs::path> Resources::findFile(std::string_view path,
                                     const std::vector<std::string>& extensions) {
    auto p = normalise(path);
    if (!p)
        return p.error();
    // Extensions are tried in the given order and the first regular file wins. The extension is
    // appended, not substituted: "a.b" with ".json" looks for "a.b.json".
    for (const auto& ext : extensions) {
        fs::path f = root() / (p.value() + ext);
        std::error_code ec;
        if (fs::is_regular_file(f, ec))
            return f;
    }
    return makeError("resource not found: '" + std::string(path) + "' (under " + root().string() +
                     ")");
}

Result<std::shared_ptr<const GameObject>> Resources::loadPrefab(std::string_view path) {
    return cachedJsonAsset(cache().prefabs, path,
                           [](const json& j, const std::string& file,
                              const std::string& key) -> Result<std::shared_ptr<const GameObject>> {
                               auto tree = PrefabLoader::build(j, file, key);
                               if (!tree)
                                   return tree.error();
                               return std::shared_ptr<const GameObject>(std::move(tree).value());
                           });
}

std::vector<std::string> Resources::list(std::string_view folder) {
    std::vector<std::string> names;
    auto p = normalise(folder);
    if (!p)
        return names;
    std::error_code ec;
    // With an error_code, a missing folder gives the end iterator instead of a throw, so the list
    // comes back empty.
    for (const auto& e : fs::directory_iterator(root() / p.value(), ec))
        if (e.is_regular_file())
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    // stem() drops the extension, so a.png and a.wav both give "a". unique removes only
    // neighbouring duplicates and relies on the sort above.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

namespace {

// The ".json" files directly in `folder` (normalised), as content paths in
// file-name order.
std::vector<std::string> prefabPaths(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Resources::root() / folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path().stem().string());
    std::sort(files.begin(), files.end());
    // "UITips" in "Prefabs/UI" becomes "Prefabs/UI/UITips", the form of the cache keys that
    // prefabNames looks up. An empty folder adds no prefix, because a leading '/' would match no
    // key.
    for (auto& f : files)
        f = folder.empty() ? f : folder + "/" + f;
    return files;
}

// Reads a JSON file until its root object's "name" string and stops there.
// Anything it cannot answer (a root "name" that is not a string, none at all,
// malformed text before it) leaves `found` false for the caller to build the
// prefab, whose errors and nested-prefab names are the real ones.
class RootNameScan : public nlohmann::json_sax<json> {
public:
    bool found = false;
    std::string name;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& s) override {
        // Depth 1 is directly inside the root object. In {"children": [{"name": "x"}], "name":
        // "y"} the inner name arrives at depth 3 and is passed over; "y" arrives at depth 1 right
        // after its key and is taken.
        if (depth_ == 1 && nameNext_) {
            name = std::move(s);
            found = true;
            return false;  // stop reading
        }
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t& k) override {
        // Each key overwrites the flag, so it is true only for the value that follows a root-level
        // "name".
        nameNext_ = depth_ == 1 && k == "name";
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    // Returning false ends the parse without a throw, and the caller falls back to building the
    // prefab.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool value() {
        // A root "name" of another type: the builder reports it.
        return !(depth_ == 1 && nameNext_);
    }
    // The check must run before depth_ grows: an object or array given as the root "name" can be
    // recognised only while depth_ is still 1.
    bool open() {
        if (!value())
            return false;
        ++depth_;
        nameNext_ = false;
        return true;
    }
    bool close() {
        --depth_;
        return depth_ > 0;  // the root closed without a name
    }
    int depth_ = 0;
    bool nameNext_ = false;
};

}  // namespace

Result<std::vector<std::shared_ptr<const GameObject>>> Resources::loadAllPrefabs(
    std::string_view folder) {
    auto p = normalise(folder);
    if (!p)
        return p.error();
    std::vector<std::shared_ptr<const GameObject>> out;
    // The first prefab that fails ends the call with its error, so no partial list is returned. A
    // missing folder gives an empty list.
    for (const auto& path : prefabPaths(p.value())) {
        auto prefab = loadPrefab(path);
        if (!prefab)
            return prefab.error();
        out.push_back(prefab.value());
    }
    return out;
}

Result<std::vector<std::string>> Resources::prefabNames(std::string_view folder) {
    auto p = normalise(folder);
    if (!p)
        return p.error();
    std::vector<std::string> names;
    for (const auto& path : prefabPaths(p.value())) {
        if (auto it = cache().prefabs.find(path); it != cache().prefabs.end()) {
            names.push_back(it->second->name());
            continue;
        }
        RootNameScan scan;
        // A file that cannot be opened leaves `found` false, and loadPrefab below then reports the
        // error.
        if (std::ifstream in(root() / (path + ".json"), std::ios::binary); in) {
            try {
                json::sax_parse(in, &scan);
            } catch (const std::exception&) {
                scan.found = false;
            }
        }
        if (scan.found) {
            names.push_back(std::move(scan.name));
            continue;
        }
        // The full build also puts the prefab in the cache, so a later loadPrefab of this path
        // reuses it.
        auto prefab = loadPrefab(path);
        if (!prefab)
            return prefab.error();
        names.push_back(prefab.value()->name());
    }
    return names;
}

Result<std::shared_ptr<const SpriteAtlas>> Resources::loadAtlas(std::string_view path) {
    return cachedJsonAsset(
        cache().atlases, path,
        [](const json& root, const std::string& file,
           const std::string& key) -> Result<std::shared_ptr<const SpriteAtlas>> {
            // Icon sets share this entry point and cache. They are told apart by content, before a
            // "sprites" object is demanded.
            if (IconSet::isIconSet(root))
                return IconSet::buildAtlas(root, file, key);
            auto sprites = root.is_object() ? root.find("sprites") : root.end();
            if (!root.is_object() || sprites == root.end() || !sprites->is_object())
                return makeError(file +
                                 ": /: an atlas needs a \"sprites\" object (name -> sprite)");
            auto atlas = std::make_shared<SpriteAtlas>();
            atlas->name = key;
            for (auto it = sprites->begin(); it != sprites->end(); ++it) {
                Sprite s;
                std::string e = JsonValues::readSprite(it.value(), s);
                if (!e.empty())
                    return makeError(file + ": /sprites/" + it.key() + ": " + e);
                // add() files the sprite under its `name`, so the JSON key must be copied in
                // first; otherwise sprites could land under the same name and replace one another.
                s.name = it.key();
                atlas->add(std::move(s));
            }
            return std::shared_ptr<const SpriteAtlas>(std::move(atlas));
        });
}

Result<Sprite> Resources::loadSprite(std::string_view reference) {
    // Splits at the last colon, so any earlier colon stays part of the atlas path.
    auto colon = reference.rfind(':');
    if (colon == std::string_view::npos)
        return makeError("sprite reference '" + std::string(reference) +
                         "' is not of the form \"Atlas/Name:sprite\"");
    auto atlas = loadAtlas(reference.substr(0, colon));
    if (!atlas)
        return atlas.error();
    auto s = atlas.value()->getSprite(reference.substr(colon + 1));
    if (!s)
        return makeError((atlas.value()->iconSet ? "icon set '" : "atlas '") +
                         std::string(reference.substr(0, colon)) +
                         (atlas.value()->iconSet ? "' has no icon '" : "' has no sprite '") +
                         std::string(reference.substr(colon + 1)) + "'");
    return *s;
}

Result<std::shared_ptr<Material>> Resources::loadMaterial(std::string_view path) {
    return cachedJsonAsset(cache().materials, path, buildMaterial);
}

Status Resources::loadScene(std::string_view path, Scene& scene) {
    auto key = normalise(path);
    if (!key)
        return key.error();
    fs::path file;
    auto j = readJson(key.value(), file);
    if (!j)
        return j.error();
    const json& root = j.value();
    auto roots = root.is_object() ? root.find("roots") : root.end();
    if (!root.is_object() || roots == root.end() || !roots->is_array() || root.size() != 1)
        return makeError(display(file) + ": /: a scene is {\"roots\": [object, ...]}");
    // One holder object makes the roots siblings, so references between
    // them resolve like paths inside a prefab; "/roots/N" becomes
    // "/children/N" in the holder, and errors say so.
    json holder = {{"name", key.value()}, {"children", *roots}};
    // The whole tree is built before the scene is touched, so a failure here leaves `scene` as it
    // was.
    auto tree = PrefabLoader::build(holder, display(file), key.value());
    if (!tree) {
        std::string m = tree.error().message;
        // 12 is the length of ": /children/". Matching from the colon renames just the top step:
        // ": /children/2/children/0" becomes ": /roots/2/children/0". The replacement does not
        // contain the search text, so the loop ends.
        for (std::size_t at; (at = m.find(": /children/")) != std::string::npos;)
            m.replace(at, 12, ": /roots/");
        return makeError(m);
    }
    // Taking index 0 each time hands the roots over in file order; a null child ends the loop.
    while (auto child = tree.value()->takeChild(0))
        scene.adopt(std::move(child));
    return Status::success();
}

Result<json> Resources::loadSettings(std::string_view path) {
    fs::path file;
    return readJson(path, file);
}

// A use count of 1 means the cache is the sole owner. Prefabs are swept first, so an atlas or
// material held only by a dropped prefab is already down to 1 when its own map is checked.
void Resources::unloadUnusedAssets() {
    auto& c = cache();
    std::erase_if(c.prefabs, [](const auto& e) { return e.second.use_count() == 1; });
    std::erase_if(c.atlases, [](const auto& e) { return e.second.use_count() == 1; });
    std::erase_if(c.materials, [](const auto& e) { return e.second.use_count() == 1; });
}

// Assets held elsewhere stay alive, but loading one again makes a second, separate object. The
// root is kept.
void Resources::clearCache() {
    auto& c = cache();
    c.prefabs.clear();
    c.atlases.clear();
    c.materials.clear();
}

}  // namespace engine
