#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root)
            return true;
    return false;
}

}  // namespace

void LayoutRebuilder::add(Entry entry) {
    for (const Entry& e : tracked_)
        if (e.component == entry.component)
            return;
    tracked_.push_back(std::move(entry));
}

void LayoutRebuilder::track(LayoutGroup& group) {
    add({&group, &group, nullptr});
}

void LayoutRebuilder::track(ContentSizeFitter& fitter) {
    add({&fitter, nullptr, &fitter});
}

void LayoutRebuilder::run(std::vector<Step>& steps) {
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.rank < b.rank;
    });
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->group)
                it->group->calculate(axis);
        for (const Step& s : steps) {
            if (s.fitter)
                s.fitter->fit(axis);
            else
                s.group->setLayout(axis);
        }
    }
}

void LayoutRebuilder::layoutScene(const Scene& scene) {
    // Disabled or destroyed components leave the list; enabling adds them
    // back.
    std::erase_if(tracked_, [](const Entry& e) {
        const Component* c = e.component.get();
        return !c || !c->isActiveAndEnabled();
    });
    steps_.clear();
    for (const Entry& e : tracked_) {
        const GameObject& o = e.component->gameObject();
        if (o.scene() == &scene)
            steps_.push_back({depthOf(o), e.fitter ? 0 : 1, e.group, e.fitter});
    }
    if (!steps_.empty())
        run(steps_);
}

void LayoutRebuilder::rebuild(GameObject& root) {
    std::vector<Step> steps;
    for (const Entry& e : tracked_) {
        const Component* c = e.component.get();
        if (c && c->isActiveAndEnabled() && isUnder(c->gameObject(), root))
            steps.push_back({depthOf(c->gameObject()), e.fitter ? 0 : 1, e.group, e.fitter});
    }
    if (!steps.empty())
        run(steps);
}

}  // namespace engine
