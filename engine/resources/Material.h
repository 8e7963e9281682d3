#pragma once

// A material: named float and vector properties that an image's drawing
// reads. "Default" draws the sprite as it is. "Spotlight" draws a darkening
// with a transparent circle; the names of the two properties that place the
// circle (centre: a vector in the image's local space; radius: a float in
// the same units) are part of the material, so content chooses them, and
// so is the width of its soft edge.
// Materials are shared between images like any resource; take a copy
// (std::make_shared<Material>(*m)) for a private one.

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

class Material {
public:
    std::string name;
    std::string shader = "Default";
    std::string holeCenterProperty;  // Spotlight
    std::string holeRadiusProperty;  // Spotlight
    // Spotlight: how wide the hole's edge fades from clear to dark, in the
    // same units (centred on the radius; 0: a crisp, anti-aliased edge).
    float holeSoftness = 0;

    bool hasProperty(std::string_view property) const {
        return floats_.count(std::string(property)) || vectors_.count(std::string(property));
    }
    float getFloat(std::string_view property) const {
        auto it = floats_.find(std::string(property));
        return it == floats_.end() ? 0.0f : it->second;
    }
    void setFloat(std::string_view property, float value) {
        floats_[std::string(property)] = value;
    }
    Vector4 getVector(std::string_view property) const {
        auto it = vectors_.find(std::string(property));
        return it == vectors_.end() ? Vector4{} : it->second;
    }
    void setVector(std::string_view property, Vector4 value) {
        vectors_[std::string(property)] = value;
    }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
};

}  // namespace engine
