#pragma once

// A text input. A tap focuses it: the caret shows (blinking) and the
// platform's typing starts (TextInputService); a tap anywhere outside it, or
// Enter in a single-line field, ends editing. While focused it takes the
// frame's text events in order: committed text is inserted at the caret
// (control characters dropped, line breaks only in a multi-line field, at
// most `characterLimit` code points in all, never half a cluster); Backspace
// and Delete remove a whole cluster (an emoji sequence, a Thai letter with
// its marks); Left, Right, Home and End move the caret. An IME's composition
// is shown at the caret, underlined, and only becomes part of `text` when
// the IME commits it (or when editing ends with one still open).
//
// `textComponent` shows the text (a single line that is wider than it shows
// the part around the caret while editing, and its start otherwise),
// `placeholder` shows while there is neither text nor composition. onValueChanged is called once
// per change of `text` by the player, onEndEdit once when an editing session ends; both with the
// text. Code may assign `text` at any time (no events); the field shows it
// from the next frame.

#include <string>

#include "engine/core/MulticastDelegate.h"
#include "engine/events/EventHandlers.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class InputFieldCaret;
struct InputEvent;

class InputField final : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(InputField)
public:
    enum class LineType { SingleLine, MultiLine };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    std::string text;
    int characterLimit = 0;  // code points; 0: no limit
    LineType lineType = LineType::SingleLine;
    Color caretColor{0.2f, 0.2f, 0.25f, 1};
    float caretWidth = 3;      // canvas units
    float caretBlinkRate = 1;  // blinks per second; 0: always shown

    MulticastDelegate<void(const std::string&)> onValueChanged;
    MulticastDelegate<void(const std::string&)> onEndEdit;

    bool isFocused() const { return focused_; }
    // Focuses the field (as a tap does) when it is interactable.
    void activateInputField();
    // Ends editing: an open composition is committed, typing stops and
    // onEndEdit is called. Nothing happens when the field is not focused.
    void deactivateInputField();
    // The focused field, if any.
    static InputField* focusedField() { return focusedField_.get(); }

    // The caret as a byte offset into `text` (always at a cluster boundary).
    std::size_t caretPosition() const { return caret_; }
    void setCaretPosition(std::size_t offset);
    // The IME text being composed, not yet in `text`.
    const std::string& compositionString() const { return composition_; }
    // What the text component shows: `text` with the composition at the caret.
    std::string displayText() const;
    // Whether the caret is drawn this frame (focused and in the shown half
    // of a blink).
    bool caretVisible() const;

    void onPointerClick(PointerEventData& event) override;
    void visitFields(FieldVisitor& v) override;

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void apply(const InputEvent& event);
    // Inserts what fits of `typed` at the caret; true when `text` changed.
    bool insert(std::string_view typed);
    void changed();
    void ensureCaretGraphic();
    void refreshDisplay();
    // Picks the part of a single line that fits the text box around the
    // caret (drawStart_, drawEnd_: byte offsets into the display text).
    void fitToBox(const std::string& display);
    void placeBars();
    bool hitsSelf(Vector2 screenPoint) const;
    Rect targetArea() const;

    static inline Handle<InputField> focusedField_;

    bool focused_ = false;
    std::size_t caret_ = 0;
    std::string composition_;
    int compositionCursor_ = 0;  // code points into composition_
    float blinkTime_ = 0;
    long activatedFrame_ = -1;
    std::size_t drawStart_ = 0;
    std::size_t drawEnd_ = 0;
    Handle<InputFieldCaret> caretGraphic_;
};

}  // namespace engine
