#pragma once

// The base of everything a Handle can point at (game objects, transforms,
// components). Each object carries a life token; handles hold a weak
// reference to it, so they read null the moment the object is freed.

#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
