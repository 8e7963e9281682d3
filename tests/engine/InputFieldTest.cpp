/*
 * Exercises InputField from the player's side: taps, typed text, edit keys and IME compositions
 * are queued in the harness, and stepped frames let the field handle them. The tests then compare
 * the stored text, the text on display, the caret, the TextInputService and the recorded events.
 * Stored and displayed text differ on purpose while composing or when a long line scrolls. A field
 * must be focused by a tap before it accepts input. Caret positions are UTF-8 byte offsets,
 * although limits count code points and keys move by whole clusters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TextInputService.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Emoji and Thai as the player types them.
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
// Two code points of four bytes each, but one cluster: 8 bytes that the caret must never split.
const std::string kThumbTone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up, medium skin tone
// Three code points of three bytes each, 9 bytes in one cluster, since both marks attach to the
// first letter.
const std::string kThaiKiiTone =
    "\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88";                    // ko kai + sara ii + mai ek
const std::string kFlag = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";  // a flag: two indicators

// A canvas with an input field ("Canvas/Field": text child "Text",
// placeholder child "Placeholder"), a second field and a plain image to tap.
class InputFieldTest : public ::testing::Test {
protected:
    // Declared before the harness: the scene's teardown ends editing and
    // calls the listeners that write here.
    std::vector<std::string> changes, ends;
    // Members are destroyed in reverse order, so the harness and its scene go first, while the
    // vectors above still exist.
    SceneHarness h{1080, 1920};
    // Both point at components owned by the scene and are set in SetUp.
    InputField* field = nullptr;
    InputField* second = nullptr;

    InputField& makeField(GameObject& canvas, const char* name, Vector2 pos) {
        GameObject& o = canvas.addChild(name);
        o.transform().setAnchoredPosition(pos);
        o.transform().setSizeDelta({600, 100});
        o.addComponent<Image>();
        auto& f = o.addComponent<InputField>();
        GameObject& t = o.addChild("Text");
        t.transform().stretchToParent();
        auto& text = t.addComponent<Text>();
        // At this size each character measures 20 units, the number behind the caret and scrolling
        // checks below.
        text.fontSize = 40;
        text.alignment = TextAlign::MiddleLeft;
        text.wrap = false;
        // Text and placeholder stretch over the whole field, so they must let pointers through for
        // a tap to land on the field's own object.
        text.raycastTarget = false;
        GameObject& p = o.addChild("Placeholder");
        p.transform().stretchToParent();
        auto& ph = p.addComponent<Text>();
        ph.text = "Type here";
        ph.raycastTarget = false;
        f.textComponent = &text;
        f.placeholder = &ph;
        return f;
    }

    void SetUp() override {
        GameObject& canvas = h.scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        // The three objects are spaced so that none overlaps another: Field spans 350..450 above
        // the middle, Second -50..50, and Other -600..-400. A tap therefore has one clear target.
        field = &makeField(canvas, "Field", {0, 400});
        second = &makeField(canvas, "Second", {0, 0});
        GameObject& other = canvas.addChild("Other");
        other.transform().setAnchoredPosition({0, -500});
        other.transform().setSizeDelta({200, 200});
        other.addComponent<Image>();
        // Only the first field has listeners, so edits in the second never show up in `changes` or
        // `ends`.
        field->onValueChanged.add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.add([this](const std::string& s) { ends.push_back(s); });
        h.step();
    }
    // The text input service is static, so an edit left open by one test would otherwise be seen
    // as active by the next.
    void TearDown() override { TextInputService::stop(); }

    // Focuses the way a player does, with a tap, so the field must be interactable and stay
    // uncovered. The extra step lets the field take the focus before it is checked.
    void focus() {
        ASSERT_TRUE(h.tap("Canvas/Field"));
        h.step();
        ASSERT_TRUE(field->isFocused());
    }
    // What is on screen, as opposed to field->text: it includes an open composition and holds only
    // the visible part of a long line.
    Text& shown() { return *field->textComponent; }
    // makeField adds no "Caret" child, so call this only after the field has been focused. The
    // list has the composition's underline first, if there is one, then the caret; it is empty
    // while the caret is hidden or nothing is being edited.
    const std::vector<InputFieldCaret::Bar>& bars() {
        return h.find("Canvas/Field/Caret")->getComponent<InputFieldCaret>()->bars;
    }
};

TEST_F(InputFieldTest, TapFocusesTypingInsertsAndEnterEndsOnce) {
    EXPECT_FALSE(TextInputService::active());
    EXPECT_TRUE(field->placeholder->enabled());
    h.type("ab");  // typed before the field has focus: not for it
    h.step();
    EXPECT_EQ(field->text, "");

    focus();
    EXPECT_TRUE(TextInputService::active());
    EXPECT_EQ(InputField::focusedField(), field);
    h.type("h\xC3\xA9");
    h.type("llo");
    h.step();
    EXPECT_EQ(field->text, "h\xC3\xA9llo");
    EXPECT_EQ(shown().text, "h\xC3\xA9llo");
    EXPECT_FALSE(field->placeholder->enabled());
    // Both texts were queued for the same frame, yet each brings its own change event with the
    // whole text so far, not just the added part.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9llo"}));
    EXPECT_TRUE(ends.empty());

    // Enter and "!" fall in the same frame and are handled in order, so Enter has already closed
    // the edit when the text arrives.
    h.pressKey(EditKey::Enter);
    h.type("!");  // after the end of editing: dropped
    h.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInputService::active());
    EXPECT_EQ(field->text, "h\xC3\xA9llo");
    EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9llo"}));
    // An Enter without focus must not report the end of editing a second time.
    h.pressKey(EditKey::Enter);
    h.step();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(changes.size(), 2u);
}

// A limit of 0 means no limit. The expected text also gives the expected caret, which ends up
// behind the last byte that was kept.
struct TypingCase {
    const char* name;
    int limit;
    InputField::LineType lineType;
    std::vector<std::string> typed;  // one text event each
    std::string expected;
};

class InputFieldTyping : public InputFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InputFieldTyping, KeepsWhatFits) {
    const TypingCase& c = GetParam();
    // Limit and line type are set before the tap, so they apply from the first typed text on.
    field->characterLimit = c.limit;
    field->lineType = c.lineType;
    focus();
    for (const auto& t : c.typed)
        h.type(t);
    h.step();
    EXPECT_EQ(field->text, c.expected);
    // In bytes: three two-byte letters fill a limit of 3 but leave the caret at 6.
    EXPECT_EQ(field->caretPosition(), c.expected.size());
}

const auto kSingle = InputField::LineType::SingleLine;
const auto kMulti = InputField::LineType::MultiLine;

// The limit counts code points but admits only whole clusters. With limit 3, "ab" leaves room for
// one; the toned thumb needs two and is dropped, then "c" still fits. With limit 4, 1 + 2 + 1 just
// fits. The control character literal is split in two because "\x7Fb" would be read as one hex
// escape. The case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldTyping,
    ::testing::Values(
        TypingCase{"LimitCutsAPaste", 5, kSingle, {"abcdefg"}, "abcde"},
        TypingCase{"LimitCountsCodePoints",
                   3,
                   kSingle,
                   {"\xC3\xA9\xC3\xA9", "\xC3\xA9x"},
                   "\xC3\xA9\xC3\xA9\xC3\xA9"},
        TypingCase{
            "ClusterThatDoesNotFitIsDroppedWhole", 3, kSingle, {"ab", kThumbTone, "c"}, "abc"},
        TypingCase{
            "ClusterThatFitsIsKept", 4, kSingle, {"a" + kThumbTone + "b"}, "a" + kThumbTone + "b"},
        TypingCase{"NoLimit", 0, kSingle, {std::string(300, 'x')}, std::string(300, 'x')},
        TypingCase{"SingleLineDropsLineBreaks", 0, kSingle, {"a\nb\r\nc"}, "abc"},
        TypingCase{"MultiLineKeepsThemAsLf", 0, kMulti, {"a\r\nb\rc"}, "a\nb\nc"},
        TypingCase{"ControlCharactersAreDropped",
                   0,
                   kSingle,
                   {"a\x01\x7F"
                    "b\tc"},
                   "abc"},
        TypingCase{"BadBytesBecomeReplacementCharacters", 0, kSingle, {"a\xFF"}, "a\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// `caret` is a byte offset into `expected`, so one remaining flag or toned emoji gives 8, not 1.
struct EditCase {
    const char* name;
    std::string initial;  // the caret starts at its end
    std::vector<EditKey> keys;
    std::string expected;
    std::size_t caret;
};

class InputFieldEditing : public InputFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEditing, KeysWorkOnWholeClusters) {
    const EditCase& c = GetParam();
    field->text = c.initial;
    focus();
    for (EditKey k : c.keys)
        h.pressKey(k);
    h.step();
    EXPECT_EQ(field->text, c.expected);
    EXPECT_EQ(field->caretPosition(), c.caret);
    // No case has more than one key that alters the text, so a change means exactly one event.
    // Moving the caret, or deleting where there is nothing to delete, reports none.
    EXPECT_EQ(changes.size(), c.initial == c.expected ? 0u : 1u);
}

using K = EditKey;
// The family is five code points, 18 bytes, and goes with one key press. For two flags, four
// indicators in a row, Backspace must take the last pair and leave 8 bytes. In the Delete case
// Home and Right put the caret at 1, the 18 bytes after it go, and the caret stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldEditing,
    ::testing::Values(
        EditCase{"BackspaceRemovesAZwjFamily", "a" + kFamily, {K::Backspace}, "a", 1},
        EditCase{"BackspaceRemovesASkinTonedEmoji",
                 kThumbTone + kThumbTone,
                 {K::Backspace},
                 kThumbTone,
                 8},
        EditCase{
            "BackspaceRemovesAThaiLetterWithItsMarks", "x" + kThaiKiiTone, {K::Backspace}, "x", 1},
        EditCase{"BackspaceRemovesAFlag", kFlag + kFlag, {K::Backspace}, kFlag, 8},
        EditCase{"BackspaceAtTheStartDoesNothing", "ab", {K::Home, K::Backspace}, "ab", 0},
        EditCase{"DeleteRemovesTheClusterAfterTheCaret",
                 "x" + kFamily + "y",
                 {K::Home, K::Right, K::Delete},
                 "xy",
                 1},
        EditCase{"DeleteAtTheEndDoesNothing", "ab", {K::Delete}, "ab", 2},
        EditCase{
            "LeftStepsOverAWholeCluster", "a" + kThaiKiiTone, {K::Left}, "a" + kThaiKiiTone, 1},
        EditCase{"RightStopsAtTheEnd", "ab", {K::Right, K::Right}, "ab", 2},
        EditCase{"HomeThenEnd", "abc", {K::Home, K::End}, "abc", 3},
        EditCase{"TabIsNotText", "ab", {K::Tab}, "ab", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, EditsInTheMiddleAndEventsOncePerChange) {
    // Setting the text from code reports no change: the events expected below start with the typed
    // "b".
    field->text = "ac";
    focus();
    // The caret goes from 2 to 1, "b" makes "abc", End moves to 3 and Backspace leaves "ab".
    h.pressKey(EditKey::Left);
    h.type("b");
    h.pressKey(EditKey::End);
    h.pressKey(EditKey::Backspace);
    h.pressKey(EditKey::Home);
    h.pressKey(EditKey::Backspace);  // nothing to remove: no event
    h.step();
    EXPECT_EQ(field->text, "ab");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "ab"}));
}

TEST_F(InputFieldTest, MultiLineEnterInsertsALineBreak) {
    field->lineType = InputField::LineType::MultiLine;
    focus();
    h.type("a");
    h.pressKey(EditKey::Enter);
    h.type("b");
    h.step();
    // In multi-line mode Enter is text, stored as a line feed, and the focus stays; in single-line
    // mode the same key ends the edit.
    EXPECT_EQ(field->text, "a\nb");
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, CompositionShowsAtTheCaretUnderlinedUntilCommitted) {
    field->text = "ab";
    focus();
    // Puts the caret at byte 1, between the letters, so the composition has text on both sides of
    // it.
    h.pressKey(EditKey::Left);
    h.compose("\xE3\x81\xAB");  // "ni" while the IME composes
    h.step();
    EXPECT_EQ(field->text, "ab");
    // The literal is split because the hex escape before it would otherwise swallow the "b", which
    // is a hex digit.
    EXPECT_EQ(shown().text,
              "a\xE3\x81\xAB"
              "b");
    EXPECT_TRUE(changes.empty());
    h.compose("\xE6\x97\xA5\xE6\x9C\xAC", 1);  // "nihon" converted, cursor after the first
    h.pressKey(EditKey::Backspace);            // the IME's, not ours
    h.step();
    EXPECT_EQ(field->text, "ab");
    EXPECT_EQ(shown().text,
              "a\xE6\x97\xA5\xE6\x9C\xAC"
              "b");
    EXPECT_FALSE(field->placeholder->enabled());

    // Underline under both composed characters (20 units each at size 40
    // with the fixed measurer), then the caret after the first one.
    h.step();
    const Rect box = shown().transform().rect();
    ASSERT_EQ(bars().size(), 2u);
    EXPECT_FLOAT_EQ(bars()[0].rect.x, box.x + 20);
    EXPECT_FLOAT_EQ(bars()[0].rect.width, 40);
    // The height tells the underline from a caret, which is a full line of 40 high.
    EXPECT_LT(bars()[0].rect.height, 5);
    // The bar is centred on the caret's place, so half its width is added: 20 for "a" plus 20 for
    // the first composed character gives 40.
    EXPECT_FLOAT_EQ(bars()[1].rect.x + bars()[1].rect.width / 2, box.x + 40);

    // The composition is emptied before the final text arrives as ordinary typing, so the
    // characters are not shown twice. This is the first point at which the stored text changes,
    // with a single event.
    h.compose("");
    h.type("\xE6\x97\xA5\xE6\x9C\xAC");
    h.step();
    EXPECT_EQ(field->text,
              "a\xE6\x97\xA5\xE6\x9C\xAC"
              "b");
    // One byte for "a" and two characters of three bytes each: the caret stands at 7, before the
    // "b".
    EXPECT_EQ(field->caretPosition(), 7u);
    EXPECT_EQ(changes, (std::vector<std::string>{"a\xE6\x97\xA5\xE6\x9C\xAC"
                                                 "b"}));
    EXPECT_TRUE(field->compositionString().empty());
}

TEST_F(InputFieldTest, EndingEditWithAnOpenCompositionCommitsIt) {
    focus();
    h.compose("\xE3\x81\xAB");
    h.step();
    // The tap takes the focus away while the composition is still open. Its text has to be stored
    // first, so that the end event already carries it.
    ASSERT_TRUE(h.tap("Canvas/Other"));
    h.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text, "\xE3\x81\xAB");
    EXPECT_EQ(changes, (std::vector<std::string>{"\xE3\x81\xAB"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"\xE3\x81\xAB"}));
}

TEST_F(InputFieldTest, TapElsewhereEndsEditingATapOnItselfDoesNot) {
    focus();
    h.type("x");
    h.step();
    ASSERT_TRUE(h.tap("Canvas/Field"));
    h.step();
    EXPECT_TRUE(field->isFocused());
    ASSERT_TRUE(h.tap("Canvas/Other"));
    h.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInputService::active());
    EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
    // The field is no longer being edited, so another tap outside must not report a second end.
    ASSERT_TRUE(h.tap("Canvas/Other"));
    h.step();
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, TappingAnotherFieldMovesTheFocus) {
    focus();
    ASSERT_TRUE(h.tap("Canvas/Second"));
    h.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(second->isFocused());
    // The first field's edit ends, but the service must remain on for the second, which needs it
    // at once.
    EXPECT_TRUE(TextInputService::active());
    EXPECT_EQ(ends.size(), 1u);
    h.type("z");
    h.step();
    // Typed text goes to the focused field alone.
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(second->text, "z");
}

TEST_F(InputFieldTest, NotInteractableNeitherFocusesNorKeepsFocus) {
    field->setInteractable(false);
    // The tap still hits the field's image, so it returns true; the field just declines the focus.
    ASSERT_TRUE(h.tap("Canvas/Field"));
    h.step();
    EXPECT_FALSE(field->isFocused());
    field->setInteractable(true);
    focus();
    // Turning the field off in the middle of an edit closes it on the next frame, with the usual
    // end event.
    field->setInteractable(false);
    h.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInputService::active());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, CaretFollowsTheTextAndBlinks) {
    field->caretBlinkRate = 1;  // shown for half a second, hidden for half
    focus();
    h.type("ab");
    h.step();
    const Rect box = shown().transform().rect();
    ASSERT_EQ(bars().size(), 1u);
    // Left-aligned: two characters of 20 units each before the caret,
    // vertically centred, one line high.
    EXPECT_FLOAT_EQ(bars()[0].rect.x + bars()[0].rect.width / 2, box.x + 40);
    EXPECT_FLOAT_EQ(bars()[0].rect.height, 40);
    // The line is 40 high in a box of 100, so the bar starts (100 - 40) / 2 = 30 from the box's
    // edge.
    EXPECT_FLOAT_EQ(bars()[0].rect.y, box.y + (box.height - 40) / 2);
    // With a period of one second, 0.6 falls in the hidden half; a further 0.5 gives 1.1, inside
    // the next shown half.
    h.advance(0.6f);
    EXPECT_FALSE(field->caretVisible());
    EXPECT_TRUE(bars().empty());
    h.advance(0.5f);
    EXPECT_TRUE(field->caretVisible());
    h.advance(0.3f);
    h.type("c");  // typing shows the caret at once
    h.step();
    EXPECT_TRUE(field->caretVisible());
    h.pressKey(EditKey::Enter);
    h.step();
    EXPECT_TRUE(bars().empty());
}

TEST_F(InputFieldTest, TheKeyboardIsAskedForAtTheFieldAndFollowsIt) {
    // The area is given in target units with y counted from the top: x = 540 - 300 = 240 and y =
    // 960 - 400 - 50 = 510.
    focus();
    // 600 x 100 centred 400 above the middle of a 1080 x 1920 target.
    EXPECT_EQ(TextInputService::area(), (Rect{240, 510, 600, 100}));
    // Moved while editing, the field must pass on its new place by the next frame: 960 - 300 - 50
    // = 610.
    field->transform().setAnchoredPosition({0, 300});
    h.step();
    EXPECT_EQ(TextInputService::area(), (Rect{240, 610, 600, 100}));
}

TEST_F(InputFieldTest, ALongSingleLineShowsThePartAroundTheCaret) {
    // 30 characters of 20 units fit the 600-unit box.
    const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    focus();
    h.type(digits);
    h.step();
    const Rect box = shown().transform().rect();
    // 40 characters were typed and 30 fit, so the first 10 are scrolled out and the caret sits on
    // the right edge, 600 from the left.
    EXPECT_EQ(shown().text, digits.substr(10));  // the end, where the caret is
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_FLOAT_EQ(bars()[0].rect.x + bars()[0].rect.width / 2, box.x + 600);
    h.pressKey(EditKey::Home);
    h.step();
    EXPECT_EQ(shown().text, digits.substr(0, 30));
    EXPECT_FLOAT_EQ(bars()[0].rect.x + bars()[0].rect.width / 2, box.x);
    for (int i = 0; i < 31; ++i)
        h.pressKey(EditKey::Right);  // one past the right edge scrolls by one
    h.step();
    // The caret is at 31, and a window of 30 that must include it starts at 31 - 30 = 1.
    EXPECT_EQ(shown().text, digits.substr(1, 30));
    h.pressKey(EditKey::Backspace);  // text shrinks at the end: the window fills up
    h.pressKey(EditKey::End);
    h.pressKey(EditKey::Backspace);
    h.step();
    // The first Backspace removes the "u" before caret 31, the second the final "D", leaving 38
    // characters. The window slides back to keep 30 in view instead of showing a gap, and now ends
    // in "C".
    EXPECT_EQ(shown().text.size(), 30u);
    EXPECT_EQ(shown().text.back(), 'C');
    h.pressKey(EditKey::Enter);
    h.step();
    EXPECT_EQ(shown().text, field->text.substr(0, 30));  // not editing: its start
    EXPECT_EQ(field->text.size(), 38u);
}

TEST_F(InputFieldTest, TapInsideAFocusedFieldPlacesTheCaret) {
    field->text = "abcdef";
    focus();
    // Gaining the focus puts the caret at the end; only a tap on a field that is already focused
    // places it by position.
    EXPECT_EQ(field->caretPosition(), 6u);
    // The text starts at the field's left edge; each character is 20 wide.
    const Vector2 centre = h.targetPointOf(*h.find("Canvas/Field"));
    // 300 left of the centre is the field's left edge. From there 41 lies just past the second
    // character, which ends at 40, so the caret goes to 2.
    h.tapAt({centre.x - 300 + 41, centre.y});
    h.step();
    EXPECT_EQ(field->caretPosition(), 2u);
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, CodeMayReplaceTheText) {
    focus();
    h.type("abc");
    h.step();
    // The caret stood at 3, beyond the new text; the next frame pulls it back to 1, so that typing
    // goes on from a valid place.
    field->text = "x";  // shorter than where the caret was
    h.step();
    EXPECT_EQ(shown().text, "x");
    EXPECT_EQ(field->caretPosition(), 1u);
    h.type("y");
    h.step();
    EXPECT_EQ(field->text, "xy");
    field->text.clear();
    h.step();
    // The placeholder returns as soon as the text is empty, even while the field is still being
    // edited.
    EXPECT_TRUE(field->placeholder->enabled());
}

}  // namespace
