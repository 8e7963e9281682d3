#pragma once

// The layout pass. The frame driver runs it in its canvas layout step (at
// the start of the frame and again before drawing), so children added,
// removed, enabled or disabled are placed by the next draw. Layout groups
// and content size fitters announce themselves when enabled; the pass
// visits only them, deepest first to calculate sizes and then shallowest
// first to apply them, width before height (a fitter sizes its own rect
// before the group on the same object places the children). It walks no
// other objects, so a scene with few layouts pays little for them.
//
// A pass whose inputs are as the last pass left them does nothing: no rect
// transform's size changed (RectTransform::sizeChanges: anchors, pivot,
// size), no child a group places stands elsewhere than the group put it
// (looked at only when some anchored position changed: panning a picture
// moves nothing a layout reads), nor the hierarchy, any
// activity or enabled flag (GameObject::structureChanges), nor the settings
// of the layout groups, fitters, layout elements, texts and images that the
// last pass read (their public fields, compared by a fingerprint taken after
// that pass), nor the text measurer or the default language. The pass's own
// writes are part of what it leaves, so a steady screen lays out once.

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Handle.h"

namespace engine {

class Component;
class ContentSizeFitter;
class GameObject;
class LayoutGroup;
class RectTransform;
class Scene;

class LayoutRebuilder {
public:
    // Lays out every layout component of the scene.
    static void layoutScene(const Scene& scene);
    // Lays out the layout components at and below `root` now (code that
    // creates children and reads their places in the same frame).
    static void rebuild(GameObject& root);

    static void track(LayoutGroup& group);
    static void track(ContentSizeFitter& fitter);

    // Passes of layoutScene that laid something out, and that found nothing
    // changed, since the process started (for benchmarks and tests).
    static std::uint64_t passesRun() { return passesRun_; }
    static std::uint64_t passesSkipped() { return passesSkipped_; }

private:
    struct Entry {
        Handle<Component> component;
        LayoutGroup* group = nullptr;  // one of the two, valid while the handle is
        ContentSizeFitter* fitter = nullptr;
    };
    struct Step {
        int depth;
        int rank;  // the fitter before the group on one object
        LayoutGroup* group;
        ContentSizeFitter* fitter;
    };
    // A component the last pass read, and the fingerprint of its
    // layout-relevant fields then.
    struct Watched {
        const Component* component;
        std::uint64_t print;
    };
    // A child a group placed, where the last pass left it.
    struct Placed {
        const RectTransform* transform;
        Vector2 position;
    };
    // Everything else a pass depends on, as the last pass left it.
    struct Inputs {
        const Scene* scene;
        std::uint64_t sizeChanges;
        std::uint64_t structureChanges;
        const void* measurer;
        int language;
        bool operator==(const Inputs&) const = default;
    };
    static void add(Entry entry);
    static void run(std::vector<Step>& steps);
    static Inputs currentInputs(const Scene& scene);
    static bool unchangedSinceLastPass(const Scene& scene);
    static void watch(const GameObject& object);
    static std::uint64_t fingerprint(const Component& component);

    static inline std::vector<Entry> tracked_;
    static inline std::vector<Step> steps_;
    static inline std::vector<Watched> watched_;
    static inline std::vector<Placed> placed_;
    static inline std::uint64_t positionsSeen_ = 0;  // RectTransform::changes() checked last
    static inline Inputs last_{};
    static inline bool lastValid_ = false;
    static inline std::uint64_t passesRun_ = 0;
    static inline std::uint64_t passesSkipped_ = 0;
};

}  // namespace engine
