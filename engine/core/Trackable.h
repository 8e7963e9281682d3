#pragma once

// A base for objects that delegates bind weakly (scene components, windows):
// it owns a lifetime token whose weak copies expire when the object is
// destroyed, so a forgotten listener registration turns into a no-op instead
// of a call into freed memory.

#include <memory>

namespace engine {

class Trackable {
public:
    Trackable() : token_(std::make_shared<char>()) {}
    // A copy is a new object with a lifetime of its own.
    Trackable(const Trackable&) : token_(std::make_shared<char>()) {}
    Trackable& operator=(const Trackable&) { return *this; }

    std::weak_ptr<const void> lifeToken() const { return token_; }

protected:
    ~Trackable() = default;

    // For owners that tear an object down in stages: from here on, delegates
    // bound to it do nothing, although its memory is still there.
    void expireLifeToken() { token_.reset(); }

private:
    std::shared_ptr<const char> token_;
};

}  // namespace engine
