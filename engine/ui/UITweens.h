#pragma once

// Tweens of widgets and materials: fades, colours, fill amounts and material
// properties. Each is an ordinary tween (engine/time's Tweens runs, kills and
// chains it); a widget's tween ends when its object is destroyed, a
// material's when the last owner of the material lets go.
//
//   UITweens::fade(image, 0, 0.2f).onComplete([&] { ... });

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/time/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class Material;
class Text;

class UITweens {
public:
    static TweenHandle fade(Image& image, float to, float duration);
    static TweenHandle fade(Text& text, float to, float duration);
    static TweenHandle fade(CanvasGroup& group, float to, float duration);
    static TweenHandle color(Image& image, Color to, float duration);
    static TweenHandle fillAmount(Image& image, float to, float duration);
    static TweenHandle materialFloat(const std::shared_ptr<Material>& material,
                                     std::string property, float to, float duration);
    static TweenHandle materialVector(const std::shared_ptr<Material>& material,
                                      std::string property, Vector4 to, float duration);
};

}  // namespace engine
