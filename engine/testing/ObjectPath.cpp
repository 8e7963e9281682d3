/*
 * Finds scene objects by a slash-separated path with wildcards. The path is split into steps once,
 * then a depth-first walk keeps the names from the top down to the current object and tests that
 * whole list against the steps at each object. Both entry points share the walk and differ only in
 * whether it starts from an object's children or from the scene's roots.
 */
#include "engine/testing/ObjectPath.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Empty steps are dropped, so "/a//b/" gives a and b. The steps are views into the path, whose
// characters must outlive them.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        if (!step.empty())
            steps.push_back(step);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return steps;
}

// Whether the names of one object's path, from the top, match the steps.
bool matches(const std::vector<std::string_view>& names, std::size_t i,
             const std::vector<std::string_view>& steps, std::size_t j) {
    // Both lists must run out together; leftover names mean the object lies deeper than the
    // pattern.
    if (j == steps.size())
        return i == names.size();
    if (steps[j] == "**") {
        for (std::size_t k = i; k <= names.size(); ++k)
            if (matches(names, k, steps, j + 1))
                return true;
        return false;
    }
    if (i == names.size())
        return false;
    return (steps[j] == "*" || steps[j] == names[i]) && matches(names, i + 1, steps, j + 1);
}

// `names` is a stack shared by the whole recursion: each visit pushes one name and must pop it on
// every way out, or siblings would be matched against a wrong path.
struct Walker {
    const std::vector<std::string_view>& steps;
    bool firstOnly;
    std::vector<GameObject*> found;
    std::vector<std::string_view> names;

    // Depth first; false once the first match is in and only it is wanted.
    bool visit(GameObject& object) {
        names.push_back(object.name());
        if (matches(names, 0, steps, 0)) {
            found.push_back(&object);
            if (firstOnly) {
                names.pop_back();
                return false;
            }
        }
        // A literal path need not look deeper than its length.
        bool deeper = names.size() < steps.size() || hasDoubleStar();
        if (deeper)
            for (std::size_t c = 0; c < object.childCount(); ++c)
                if (!visit(object.child(c))) {
                    names.pop_back();
                    return false;
                }
        names.pop_back();
        return true;
    }
    // Only "**" lifts the depth limit, since "*" consumes exactly one name.
    bool hasDoubleStar() const {
        for (auto s : steps)
            if (s == "**")
                return true;
        return false;
    }
};

}  // namespace

bool ObjectPath::isPattern(std::string_view path) {
    for (auto step : split(path))
        if (step == "*" || step == "**")
            return true;
    return false;
}

std::vector<GameObject*> ObjectPath::matchBelow(const GameObject& root, std::string_view path,
                                                bool firstOnly) {
    auto steps = split(path);
    Walker w{steps, firstOnly, {}, {}};
    if (steps.empty())
        return {};
    for (std::size_t c = 0; c < root.childCount(); ++c)
        if (!w.visit(root.child(c)))
            break;
    // A member of a local is not moved implicitly on return; without the move the vector would be
    // copied.
    return std::move(w.found);
}

std::vector<GameObject*> ObjectPath::matchInScene(const Scene& scene, std::string_view path,
                                                  bool firstOnly) {
    auto steps = split(path);
    Walker w{steps, firstOnly, {}, {}};
    if (steps.empty())
        return {};
    for (std::size_t r = 0; r < scene.rootCount(); ++r)
        if (!w.visit(scene.root(r)))
            break;
    return std::move(w.found);
}

}  // namespace engine
