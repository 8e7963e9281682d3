/*
 * Finds the game object behind a named reference field by letting the component list its fields to
 * a visitor. The visitor remembers whether the name occurred and whether it was a single
 * reference. referencedObject then turns that outcome into an object or one of three errors.
 */
#include "engine/testing/FieldLookup.h"

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Visits every field and keeps what the one of interest holds.
class FindField final : public FieldVisitor {
public:
    // Keeps a view, so the text of name must outlive the visitor.
    explicit FindField(std::string_view name) : name_(name) {}

    enum class Found { Nothing, Reference, Other };
    Found found = Found::Nothing;
    Object* target = nullptr;

    void field(std::string_view n, bool&) override { other(n); }
    void field(std::string_view n, int&) override { other(n); }
    void field(std::string_view n, float&) override { other(n); }
    void field(std::string_view n, double&) override { other(n); }
    void field(std::string_view n, std::string&) override { other(n); }
    void field(std::string_view n, Vector2&) override { other(n); }
    void field(std::string_view n, Vector3&) override { other(n); }
    void field(std::string_view n, Vector4&) override { other(n); }
    void field(std::string_view n, Color&) override { other(n); }
    void field(std::string_view n, Sprite&) override { other(n); }
    void field(std::string_view n, std::vector<float>&) override { other(n); }
    void field(std::string_view n, std::vector<std::string>&) override { other(n); }
    void field(std::string_view n, std::vector<Sprite>&) override { other(n); }
    void field(std::string_view n, std::shared_ptr<Material>&) override { other(n); }
    void enumField(std::string_view n, int&, std::span<const std::string_view>) override {
        other(n);
    }
    // The one overload that reads a value. A slot without a target still counts as Reference,
    // which lets the caller tell an unset field from a missing one.
    void ref(std::string_view n, RefSlot& slot) override {
        if (n == name_) {
            found = Found::Reference;
            target = slot.target();
        }
    }
    // A list has no single target to return, so it is reported as not being a reference.
    void refList(std::string_view n, RefListSlot&) override { other(n); }

private:
    // Records that the name exists with another type. The visit is not cut short, so if a name
    // were listed twice the last one would decide.
    void other(std::string_view n) {
        if (n == name_)
            found = Found::Other;
    }
    std::string_view name_;
};

// Maps a target to its owning game object by trying the three kinds in turn. dynamic_cast of a
// null pointer gives null, so an unset reference passes through the tests and returns null.
GameObject* objectOf(Object* target) {
    if (auto* o = dynamic_cast<GameObject*>(target))
        return o;
    if (auto* c = dynamic_cast<Component*>(target))
        return &c->gameObject();
    if (auto* t = dynamic_cast<RectTransform*>(target))
        return &t->gameObject();
    return nullptr;
}

}  // namespace

Result<GameObject*> FieldLookup::referencedObject(Component& component, std::string_view field) {
    FindField find(field);
    component.visitFields(find);
    // Names the field as type.field, the prefix shared by the three errors.
    const std::string where = std::string(component.typeName()) + "." + std::string(field);
    switch (find.found) {
        case FindField::Found::Nothing:
            return Error{where + " is not a field"};
        case FindField::Found::Reference:
            break;
        default:
            return Error{where + " is not a reference to an object"};
    }
    // Null covers an unset reference as well as a target that is none of the kinds objectOf knows.
    GameObject* object = objectOf(find.target);
    if (!object)
        return Error{where + " refers to nothing"};
    return object;
}

}  // namespace engine
