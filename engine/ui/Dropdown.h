#pragma once

// A drop-down list. It shows the chosen option in its caption (text, and an
// image when the option has one); a click (or a submit) while interactable
// opens the list: a copy of the template, a hidden child laid out as the
// list with one item, filled with one item per option and drawn above
// everything else (a canvas of its own with sortingOrder kListSortingOrder).
// A full-screen blocker just below it catches every other tap. Picking an
// item chooses it and closes the list; a tap outside the list or the back
// key closes it without a change.
//
// onValueChanged receives the new index each time the value really changes,
// by a pick or from code; setting the value from code clamps it to the
// options and refreshes the caption, setValueWithoutNotify does so silently.
//
// The template's item is the object with a Toggle that holds itemText (and
// itemImage): items are copies of it, stacked from where it sits at the top
// of its parent, one item height apart, and the list grows downwards by one
// item height per option after the first. When the grown list would leave
// the root canvas at the bottom, it opens above the drop-down instead; when
// it fits on neither side, it is lifted just enough to stay on the canvas.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MulticastDelegate.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class RectTransform;
class Text;

class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Dropdown)
public:
    struct OptionData {
        std::string text;
        std::optional<Sprite> image;
    };

    static constexpr int kListSortingOrder = 30000;

    Handle<RectTransform> templateRect;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    Handle<Text> itemText;
    Handle<Image> itemImage;
    MulticastDelegate<void(int)> onValueChanged;

    int value() const { return value_; }
    void setValue(int index) { set(index, true); }
    void setValueWithoutNotify(int index) { set(index, false); }

    const std::vector<OptionData>& options() const { return options_; }
    // For editing the options in place; refreshShownValue() afterwards.
    std::vector<OptionData>& options() { return options_; }
    void addOptions(const std::vector<std::string>& texts);
    void addOptions(const std::vector<OptionData>& options);
    // Removes every option; the value becomes 0 (silently).
    void clearOptions();
    // Shows the chosen option in the caption.
    void refreshShownValue();

    bool isExpanded() const { return static_cast<bool>(list_); }
    // The open list, or null.
    GameObject* list() const { return list_.get(); }
    void show();
    void hide();

    void onPointerClick(PointerEventData& event) override;
    void onSubmit(PointerEventData& event) override;

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void set(int index, bool notify);
    int clampIndex(int index) const;
    void pick(int index);
    void placeOnScreen(RectTransform& list, const RectTransform& root) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
};

}  // namespace engine
