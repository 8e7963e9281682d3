/*
 * Builds a tree of game objects from prefab JSON by walking objects, their rect settings,
 * components and children recursively. Components describe their own fields to a visitor, which
 * looks each one up in the JSON and converts it. References to other objects are only collected
 * during the walk and are resolved against the finished tree. One Context per build carries the
 * first error and the pending references through all steps; a failure unwinds the walk and
 * discards the tree. A set shared between builds holds the prefab paths in progress, which stops a
 * prefab from including itself.
 */
#include "engine/resources/PrefabLoader.h"

#include <set>

#include "engine/resources/JsonValues.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using nlohmann::json;

std::string describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        // The integer, unsigned and floating-point types all end up here.
        default:
            return "a number";
    }
}

// A reference read from JSON but not yet connected: the slot to fill, the object path it asks for,
// and the JSON place to name if that fails.
struct PendingRef {
    std::unique_ptr<RefSlot> slot;
    std::string path;
    std::string place;
};

struct Context {
    std::string file;
    std::string error;  // the first error, with its place
    std::vector<PendingRef> refs;

    // Keeps the first error and drops later ones, since those may only follow from it. Returns
    // false so that a bool function can report and leave in one statement. An empty place, the
    // root object, is shown as "/".
    bool fail(const std::string& place, const std::string& message) {
        if (error.empty())
            error = file + ": " + (place.empty() ? "/" : place) + ": " + message;
        return false;
    }
};

// A string refers to a sprite by path, anything else has to be an inline sprite object. The
// message carries no place; the callers add it.
Result<Sprite> readSpriteValue(const json& v) {
    if (v.is_string())
        return Resources::loadSprite(v.get<std::string>());
    Sprite s;
    std::string e = JsonValues::readSprite(v, s);
    if (!e.empty())
        return makeError(e);
    return s;
}

// Reads a component's settings from its JSON object; every key must name a
// field, so a misspelt setting is an error rather than silently ignored.
class JsonFieldReader final : public FieldVisitor {
public:
    // The JSON object and the context are held by reference and must outlive the reader.
    JsonFieldReader(const json& object, std::string place, Context& ctx)
        : obj_(object), place_(std::move(place)), ctx_(ctx) {}

    // Keys that the component asked for and the JSON contains, whether or not their values were
    // valid. buildComponents compares the object's keys with this set to find unknown settings.
    std::set<std::string> consumed;

    void field(std::string_view name, bool& v) override {
        if (auto* j = get(name))
            j->is_boolean() ? void(v = j->get<bool>()) : bad(name, *j, "true or false");
    }
    void field(std::string_view name, int& v) override {
        if (auto* j = get(name)) {
            // A number written with a fraction part of zero counts as whole: 3.0 is read as 3,
            // while 3.5 is an error.
            if (j->is_number_integer() ||
                (j->is_number() && j->get<double>() == static_cast<int>(j->get<double>())))
                v = static_cast<int>(j->get<double>());
            else
                bad(name, *j, "a whole number");
        }
    }
    void field(std::string_view name, float& v) override {
        if (auto* j = get(name))
            j->is_number() ? void(v = j->get<float>()) : bad(name, *j, "a number");
    }
    void field(std::string_view name, double& v) override {
        if (auto* j = get(name))
            j->is_number() ? void(v = j->get<double>()) : bad(name, *j, "a number");
    }
    void field(std::string_view name, std::string& v) override {
        if (auto* j = get(name))
            j->is_string() ? void(v = j->get<std::string>()) : bad(name, *j, "a string");
    }
    void field(std::string_view name, Vector2& v) override { value(name, v); }
    void field(std::string_view name, Vector3& v) override { value(name, v); }
    void field(std::string_view name, Vector4& v) override { value(name, v); }
    void field(std::string_view name, Color& v) override { value(name, v); }
    void field(std::string_view name, Sprite& v) override {
        if (auto* j = get(name)) {
            auto s = readSpriteValue(*j);
            if (s)
                v = s.value();
            else
                ctx_.fail(at(name), s.error().message);
        }
    }
    void field(std::string_view name, std::vector<float>& v) override {
        if (auto* j = get(name)) {
            if (!j->is_array())
                return bad(name, *j, "an array of numbers");
            // The list is built aside and moved in at the end, so a bad element leaves the field's
            // previous contents in place. The other list fields work the same way.
            std::vector<float> out;
            for (const auto& e : *j) {
                if (!e.is_number())
                    return bad(name, e, "numbers only");
                out.push_back(e.get<float>());
            }
            v = std::move(out);
        }
    }
    void field(std::string_view name, std::vector<std::string>& v) override {
        if (auto* j = get(name)) {
            if (!j->is_array())
                return bad(name, *j, "an array of strings");
            std::vector<std::string> out;
            for (const auto& e : *j) {
                if (!e.is_string())
                    return bad(name, e, "strings only");
                out.push_back(e.get<std::string>());
            }
            v = std::move(out);
        }
    }
    void field(std::string_view name, std::vector<Sprite>& v) override {
        if (auto* j = get(name)) {
            if (!j->is_array())
                return bad(name, *j, "an array of sprites");
            std::vector<Sprite> out;
            for (std::size_t i = 0; i < j->size(); ++i) {
                auto s = readSpriteValue((*j)[i]);
                if (!s) {
                    // The index is part of the place, so a bad third entry of "frames" is reported
                    // at ".../frames/2".
                    ctx_.fail(at(name) + "/" + std::to_string(i), s.error().message);
                    return;
                }
                out.push_back(s.value());
            }
            v = std::move(out);
        }
    }
    void field(std::string_view name, std::shared_ptr<Material>& v) override {
        if (auto* j = get(name)) {
            // An explicit null clears the material, whereas an absent key leaves the component's
            // default.
            if (j->is_null()) {
                v.reset();
                return;
            }
            if (!j->is_string())
                return bad(name, *j, "a material path");
            auto m = Resources::loadMaterial(j->get<std::string>());
            if (!m) {
                ctx_.fail(at(name), m.error().message);
                return;
            }
            v = m.value();
        }
    }
    void enumField(std::string_view name, int& v,
                   std::span<const std::string_view> names) override {
        auto* j = get(name);
        if (!j)
            return;
        // Enums may be given by index or by name. With three names the valid indices are 0 to 2,
        // and a bad index gets its own message with that range.
        if (j->is_number_integer()) {
            int i = j->get<int>();
            if (i < 0 || i >= static_cast<int>(names.size()))
                ctx_.fail(at(name), "value " + std::to_string(i) + " out of range 0.." +
                                        std::to_string(names.size() - 1));
            else
                v = i;
            return;
        }
        if (j->is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j->get<std::string>()) {
                    v = static_cast<int>(i);
                    return;
                }
        }
        // Reached by an unknown name and by values that are neither an integer nor a string, such
        // as 1.0 or true.
        std::string all;
        for (auto n : names)
            all += (all.empty() ? "" : ", ") + std::string(n);
        ctx_.fail(at(name), "expected one of " + all + ", found " + j->dump());
    }
    void ref(std::string_view name, RefSlot& slot) override {
        if (auto* j = get(name)) {
            // Null leaves the reference as the component set it up; the key still counts as
            // consumed, so it is not reported as unknown.
            if (j->is_null())
                return;
            if (!j->is_string())
                return bad(name, *j, "an object path (\"\" for the prefab root)");
            // The target may not have been built yet, so only the path is stored. The slot is
            // cloned because the pending entry is used long after this call has returned.
            ctx_.refs.push_back({slot.clone(), j->get<std::string>(), at(name)});
        }
    }
    void refList(std::string_view name, RefListSlot& slot) override {
        if (auto* j = get(name)) {
            if (!j->is_array())
                return bad(name, *j, "an array of object paths");
            // The list gets its final length first, because each pending entry takes the slot of
            // one index and fills it later.
            slot.resize(j->size());
            for (std::size_t i = 0; i < j->size(); ++i) {
                const auto& e = (*j)[i];
                if (!e.is_string()) {
                    ctx_.fail(at(name) + "/" + std::to_string(i),
                              "expected an object path, found " + describe(e));
                    return;
                }
                ctx_.refs.push_back(
                    {slot.at(i), e.get<std::string>(), at(name) + "/" + std::to_string(i)});
            }
        }
    }

private:
    // Gives nullptr for an absent key, which the field methods treat as "keep the default".
    // Finding the key is what marks it as consumed, so every lookup of a setting has to go through
    // here.
    const json* get(std::string_view name) {
        auto it = obj_.find(std::string(name));
        if (it == obj_.end())
            return nullptr;
        consumed.insert(std::string(name));
        return &*it;
    }
    std::string at(std::string_view name) const { return place_ + "/" + std::string(name); }
    void bad(std::string_view name, const json& j, const char* expected) {
        ctx_.fail(at(name), std::string("expected ") + expected + ", found " + describe(j));
    }
    template <class T>
    void value(std::string_view name, T& v) {
        if (auto* j = get(name)) {
            std::string e = JsonValues::read(*j, v);
            if (!e.empty())
                ctx_.fail(at(name), e);
        }
    }

    const json& obj_;
    std::string place_;
    Context& ctx_;
};

// Applies the rect settings to the transform one by one as they are read. Settings made before an
// error stay, which does not matter because the caller then drops the object.
bool readRect(const json& j, const std::string& place, RectTransform& t, Context& ctx) {
    if (!j.is_object())
        return ctx.fail(place, "expected an object, found " + describe(j));
    // Stretching is applied before the other keys, whatever their order, so that explicit anchors,
    // size or position refine it instead of being overwritten by it.
    if (auto it = j.find("stretch"); it != j.end()) {
        if (!it->is_boolean())
            return ctx.fail(place + "/stretch", "expected true or false");
        if (it->get<bool>())
            t.stretchToParent();
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string p = place + "/" + k;
        std::string e;
        Vector2 v2;
        Vector3 v3;
        if (k == "stretch") {
            continue;
        } else if (k == "anchorMin" || k == "anchorMax" || k == "pivot" || k == "size" ||
                   k == "position") {
            e = JsonValues::read(*it, v2);
            if (e.empty()) {
                if (k == "anchorMin")
                    t.setAnchorMin(v2);
                if (k == "anchorMax")
                    t.setAnchorMax(v2);
                if (k == "pivot")
                    t.setPivot(v2);
                if (k == "size")
                    t.setSizeDelta(v2);
                if (k == "position")
                    t.setAnchoredPosition(v2);
            }
        } else if (k == "anchor") {
            // One anchor point for both corners.
            e = JsonValues::read(*it, v2);
            // In sorted key order "anchor" comes before "anchorMax" and "anchorMin", so either of
            // those can still override one corner.
            if (e.empty())
                t.setAnchors(v2, v2);
        } else if (k == "scale") {
            if (it->is_number()) {
                float s = it->get<float>();
                // A single number scales x and y alike and leaves z at 1: 2 gives (2, 2, 1).
                t.setLocalScale({s, s, 1});
            } else {
                v3 = {1, 1, 1};
                e = JsonValues::read(*it, v3);
                // The Vector3 reader fills a missing z with 0, which would flatten the object, so
                // two numbers get a z of 1: [2, 3] gives (2, 3, 1).
                if (e.empty())
                    t.setLocalScale(it->size() == 2 ? Vector3{v3.x, v3.y, 1} : v3);
            }
        } else if (k == "rotation") {
            if (!it->is_number())
                e = "expected degrees";
            else
                t.setLocalEulerAngles({0, 0, it->get<float>()});
        } else {
            e = "unknown rect setting (anchorMin, anchorMax, anchor, pivot, size, position, scale, "
                "rotation, stretch)";
        }
        if (!e.empty())
            return ctx.fail(p, e);
    }
    return true;
}

// Paths of the prefabs being built right now. The set outlives a single build because nested
// builds must see the outer ones: if A contains B and B names A again, A is still in the set when
// B's entry is read. Paths are compared as exact text.
std::set<std::string>& loadingPrefabs() {
    static std::set<std::string> s;
    return s;
}

std::unique_ptr<GameObject> buildObject(const json& j, const std::string& place, Context& ctx);

// Creates the listed components in order and adds each to the object before reading its settings.
// Returns false with the error in ctx; components already added then go away with the object.
bool buildComponents(const json& list, const std::string& place, GameObject& o, Context& ctx) {
    if (!list.is_array())
        return ctx.fail(place, "expected an array of components, found " + describe(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        std::string p = place + "/" + std::to_string(i);
        if (!cj.is_object())
            return ctx.fail(p, "expected a component object, found " + describe(cj));
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string())
            return ctx.fail(p, "a component needs a \"type\" string");
        auto made = ComponentRegistry::create(t->get<std::string>());
        if (!made)
            return ctx.fail(p + "/type", made.error().message);
        // From here the object owns the component, and `c` stays a plain reference to it.
        Component& c = o.addComponent(std::move(made).value());
        if (auto en = cj.find("enabled"); en != cj.end()) {
            if (!en->is_boolean())
                return ctx.fail(p + "/enabled", "expected true or false");
            c.setEnabled(en->get<bool>());
        }
        JsonFieldReader reader(cj, p, ctx);
        c.visitFields(reader);
        // visitFields returns no status, so a failed field is noticed through the shared error.
        // This works because the walk stops at the first error, leaving the error empty whenever a
        // new component starts.
        if (!ctx.error.empty())
            return false;
        // This can only run after the visit, which fills `consumed`. "type" and "enabled" are
        // handled above and are not fields of the component.
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled" || reader.consumed.count(it.key()))
                continue;
            return ctx.fail(p + "/" + it.key(), "unknown setting of " + t->get<std::string>());
        }
    }
    return true;
}

// Builds one object and, recursively, its children. Returning nullptr requires that ctx.fail has
// been called, since build() reports ctx.error whenever there is no tree.
std::unique_ptr<GameObject> buildObject(const json& j, const std::string& place, Context& ctx) {
    if (!j.is_object()) {
        ctx.fail(place, "expected an object, found " + describe(j));
        return nullptr;
    }
    std::unique_ptr<GameObject> o;
    if (auto pf = j.find("prefab"); pf != j.end()) {
        // A nested prefab: a copy of another prefab, with this entry's name,
        // active flag and rect settings on top.
        if (!pf->is_string()) {
            ctx.fail(place + "/prefab", "expected a prefab path");
            return nullptr;
        }
        std::string path = pf->get<std::string>();
        // Checked before loading, because a prefab that reaches itself again would otherwise
        // recurse without end.
        if (loadingPrefabs().count(path)) {
            ctx.fail(place + "/prefab", "prefab '" + path + "' includes itself");
            return nullptr;
        }
        auto nested = Resources::loadPrefab(path);
        if (!nested) {
            ctx.fail(place + "/prefab", nested.error().message);
            return nullptr;
        }
        // The loaded prefab is left untouched; this entry's changes go to its own copy.
        o = nested.value()->clone();
    } else {
        // The name is needed up front to construct a plain object. For a nested prefab it is
        // optional, and the clone keeps its own name if none is given.
        auto n = j.find("name");
        if (n == j.end() || !n->is_string()) {
            ctx.fail(place, "an object needs a \"name\" string");
            return nullptr;
        }
        o = std::make_unique<GameObject>(n->get<std::string>());
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string p = place + "/" + k;
        if (k == "prefab")
            continue;
        if (k == "name") {
            if (!it->is_string()) {
                ctx.fail(p, "expected a string");
                return nullptr;
            }
            // Sets the same name again on a plain object; it matters for a clone, which it
            // renames.
            o->setName(it->get<std::string>());
        } else if (k == "active") {
            if (!it->is_boolean()) {
                ctx.fail(p, "expected true or false");
                return nullptr;
            }
            o->setActive(it->get<bool>());
        } else if (k == "rect") {
            if (!readRect(*it, p, o->transform(), ctx))
                return nullptr;
        } else if (k == "components") {
            // On a nested prefab these components are added to the ones the clone already has, and
            // the same goes for "children" below.
            if (!buildComponents(*it, p, *o, ctx))
                return nullptr;
        } else if (k == "children") {
            if (!it->is_array()) {
                ctx.fail(p, "expected an array of objects, found " + describe(*it));
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                // The place grows with the depth, as in "/children/0/children/2", so an error deep
                // in the tree can be located in the file.
                auto child = buildObject((*it)[i], p + "/" + std::to_string(i), ctx);
                if (!child)
                    return nullptr;
                o->addChild(std::move(child));
            }
        } else {
            ctx.fail(p,
                     "unknown object setting (name, active, rect, components, children, prefab)");
            return nullptr;
        }
    }
    return o;
}

}  // namespace

Result<std::unique_ptr<GameObject>> PrefabLoader::build(const json& root, const std::string& file,
                                                        const std::string& resourcePath) {
    Context ctx;
    ctx.file = file;
    // Registered before the walk, so that nested entries at any depth can be checked against it.
    loadingPrefabs().insert(resourcePath);
    auto tree = buildObject(root, "", ctx);
    // Removed before the result is examined, so a failed build does not leave its path behind and
    // make a later prefab that contains it look recursive.
    loadingPrefabs().erase(resourcePath);
    if (!tree)
        return makeError(ctx.error);
    // References resolve once the whole tree exists: paths are relative to
    // the prefab's root ("" is the root itself).
    for (auto& r : ctx.refs) {
        // Both "" and "." mean the root, and other paths are searched from the root, not from the
        // object holding the reference. A nested prefab's objects can be found too, since its
        // clone is already part of the tree.
        GameObject* target = r.path.empty() || r.path == "." ? tree.get() : tree->find(r.path);
        if (!target)
            return makeError(file + ": " + r.place + ": no object at path '" + r.path + "'");
        // The object exists but cannot fill the slot, for example because it lacks the wanted
        // component; the slot supplies the type name for the message.
        if (!r.slot->setFromGameObject(target))
            return makeError(file + ": " + r.place + ": object '" + r.path + "' has no " +
                             std::string(r.slot->wantedType()));
    }
    return tree;
}

}  // namespace engine
