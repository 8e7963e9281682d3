/*
 * Builds tweens that read and write one property of a widget or a material. The widget versions
 * give Tweens::value a getter and a setter that hold the widget by reference, so they must not run
 * after it is destroyed; passing the widget as the owner ties the tween to its life. The material
 * versions assemble the begin and apply steps by hand around a property name.
 */
#include "engine/ui/UITweens.h"

#include "engine/resources/Material.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

TweenHandle UITweens::fade(Image& image, float to, float duration) {
    return Tweens::value(
        image, duration, to, [&image] { return image.color.a; },
        [&image](float v) { image.color.a = v; });
}
TweenHandle UITweens::fade(Text& text, float to, float duration) {
    return Tweens::value(
        text, duration, to, [&text] { return text.color.a; },
        [&text](float v) { text.color.a = v; });
}
TweenHandle UITweens::fade(CanvasGroup& group, float to, float duration) {
    return Tweens::value(
        group, duration, to, [&group] { return group.alpha; },
        [&group](float v) { group.alpha = v; });
}
TweenHandle UITweens::color(Image& image, Color to, float duration) {
    return Tweens::value(
        image, duration, to, [&image] { return image.color; },
        [&image](Color v) { image.color = v; });
}
TweenHandle UITweens::fillAmount(Image& image, float to, float duration) {
    return Tweens::value(
        image, duration, to, [&image] { return image.fillAmount; },
        [&image](float v) { image.fillAmount = v; });
}

TweenHandle UITweens::materialFloat(const std::shared_ptr<Material>& material, std::string property,
                                    float to, float duration) {
    auto t = Tweens::make(material, duration);
    auto from = std::make_shared<float>();
    // The closures hold a plain pointer, not the shared one, so the tween does not keep the
    // material alive.
    Material* m = material.get();
    t->begin = [=] { *from = m->getFloat(property); };
    // The start value is shared because each closure copies its captures: begin writes it and
    // apply reads it. From 0.2 to 1, e = 0.5 sets 0.6.
    t->apply = [=](float e) { m->setFloat(property, *from + (to - *from) * e); };
    return Tweens::add(std::move(t));
}

TweenHandle UITweens::materialVector(const std::shared_ptr<Material>& material,
                                     std::string property, Vector4 to, float duration) {
    auto t = Tweens::make(material, duration);
    auto from = std::make_shared<Vector4>();
    Material* m = material.get();
    t->begin = [=] { *from = m->getVector(property); };
    t->apply = [=](float e) { m->setVector(property, Vector4::lerpUnclamped(*from, to, e)); };
    return Tweens::add(std::move(t));
}

}  // namespace engine
