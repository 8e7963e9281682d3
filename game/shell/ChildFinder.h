#pragma once

// Finds a window's children by path, once, when the window is created:
//
//     void UIHome::OnCreateUI() {
//         UIBase::OnCreateUI();
//         if (!Children().Required("BG/btnPlay", btnPlay).Required("BG/txtTitle", txtTitle)
//                  .Optional("BG/imgNew", imgNew).Ok())
//             return;
//         btnPlay->onClick.add(this, &UIHome::OnPlay);
//     }
//
// A reference the resource already set is kept (the path is not looked at).
// A required child that is missing, or that lacks the wanted component, is
// logged at error level with the window's name and the path and kept as the
// finder's status, which window creation reports (UIManager::OpenUI fails
// with it); an optional one is simply left null.

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace glintora {

class ChildFinder {
public:
    // Looks below `root`; errors carry `owner` (the window's name).
    ChildFinder(const engine::GameObject& root, std::string owner)
        : root_(&root), owner_(std::move(owner)) {}

    template <class T>
    ChildFinder& Required(std::string_view path, engine::Handle<T>& out) {
        Take(path, out, true);
        return *this;
    }
    template <class T>
    ChildFinder& Optional(std::string_view path, engine::Handle<T>& out) {
        Take(path, out, false);
        return *this;
    }

    // False once a required child was missing.
    bool Ok() const { return status_.ok(); }
    // Success, or the first required child that was missing.
    const engine::Status& status() const { return status_; }

private:
    template <class T>
    void Take(std::string_view path, engine::Handle<T>& out, bool required) {
        if (out)
            return;
        engine::GameObject* object = root_->find(path);
        T* target = object ? engine::resolveRefTarget<T>(object) : nullptr;
        if (target)
            out = target;
        else if (required)
            Missing(path, object != nullptr, engine::typeName<T>());
    }
    void Missing(std::string_view path, bool objectFound, const std::string& type);

    const engine::GameObject* root_;
    std::string owner_;
    engine::Status status_ = engine::Status::success();
};

}  // namespace glintora
