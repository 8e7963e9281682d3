#pragma once

// The deep copy behind GameObject::clone and Instantiate.

#include <memory>

namespace engine {

class GameObject;

class ObjectCloner {
public:
    static std::unique_ptr<GameObject> clone(const GameObject& original);
};

}  // namespace engine
