/*
 * Edits a string from the frame's input events and shows it through a text component, a
 * placeholder and a caret graphic. update() hands text events to apply(), which changes `text`,
 * `caret_` and the composition; lateUpdate() then snaps the caret, refreshes the shown text and
 * places the bars. Offsets come in three kinds: into `text`, into the display text (with the
 * composition at the caret) and into the shown part, which starts at `drawStart_`. The static
 * `focusedField_` keeps one field at a time in charge of the typing service.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TextInputService.h"
#include "engine/platform/Screen.h"
#include "engine/render/TextMeasurer.h"
#include "engine/text/Clusters.h"
#include "engine/text/Utf8.h"
#include "engine/time/Time.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 2> kLineTypeNames{"SingleLine", "MultiLine"};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so C3 A9 counts as one. This
// relies on valid UTF-8, which clean() produces for typed text.
std::size_t codePointCount(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte length of the first `count` code points of `s`.
std::size_t codePointBytes(std::string_view s, int count) {
    std::size_t i = 0;
    // Stops at the end of `s` when `count` is larger than the text, and gives 0 for a count of 0.
    for (int k = 0; k < count && i < s.size(); ++k)
        i = utf8::decodeAt(s, i).offset + utf8::decodeAt(s, i).length;
    return i;
}

// Typed or pasted text as the field may hold it: valid UTF-8 (bad bytes
// become U+FFFD), no control characters, line breaks as '\n' and only when
// the field has lines.
std::string clean(std::string_view typed, bool multiLine) {
    std::vector<utf8::CodePoint> cps;
    utf8::decode(typed, cps);
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i].value;
        if (cp == U'\r') {
            if (i + 1 < cps.size() && cps[i + 1].value == U'\n')
                continue;  // CR LF: the LF stands for both
            cp = U'\n';
        }
        if (cp == U'\n') {
            if (multiLine)
                out += '\n';
            // In a single-line field a break is dropped and no space takes its place: "a\r\nb"
            // becomes "ab".
            continue;
        }
        // Drops the C0 controls, DEL and the C1 controls; a tab (0x09) goes too.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            continue;
        utf8::append(out, cp);
    }
    return out;
}

}  // namespace

void InputField::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("textComponent", textComponent);
    v.field("placeholder", placeholder);
    v.field("text", text);
    v.field("characterLimit", characterLimit);
    v.field("lineType", lineType, kLineTypeNames);
    v.field("caretColor", caretColor);
    v.field("caretWidth", caretWidth);
    v.field("caretBlinkRate", caretBlinkRate);
}

void InputField::start() {
    ensureCaretGraphic();
    refreshDisplay();
}

void InputField::ensureCaretGraphic() {
    // Keeps a second call from adding another child.
    if (caretGraphic_)
        return;
    // A copy of a field that already ran brings its caret along: use it.
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        if (auto* c = gameObject().child(i).getComponent<InputFieldCaret>()) {
            caretGraphic_ = c;
            return;
        }
    }
    GameObject& child = gameObject().addChild("Caret");
    child.transform().stretchToParent();
    caretGraphic_ = &child.addComponent<InputFieldCaret>();
}

void InputField::onPointerClick(PointerEventData& event) {
    if (!isInteractable())
        return;
    if (!focused_) {
        // The tap that focuses does not place the caret; activateInputField() puts it at the end
        // of the text.
        activateInputField();
        return;
    }
    // A tap inside a focused field moves the caret to the nearest cluster
    // boundary on the tapped line.
    TextMeasurer* m = TextMeasurer::current();
    // An open composition is anchored at `caret_`, so a tap must not move the caret under it.
    if (!m || !textComponent || !composition_.empty())
        return;
    const Text& t = *textComponent;
    const Rect r = t.transform().rect();
    const Vector2 local =
        t.transform().worldToLocalMatrix().apply(Input::screenToWorld(event.position));
    // Box coordinates start at the upper left corner with y running down, while the rect's y is
    // its lower edge, hence the flip.
    const float bx = local.x - r.x, by = r.y + r.height - local.y;
    // The text component shows text[drawStart_, drawEnd_).
    const TextBlock block{t.text, t.style(), t.alignment, t.wrap, r.size()};
    float bestDy = std::numeric_limits<float>::max(), bestDx = bestDy;
    std::size_t best = caret_;
    // The end of the text is a candidate too, so the test for the end stands after the measuring
    // and not in the loop head.
    for (std::size_t b = 0;; b = clusters::next(t.text, b)) {
        const CaretPlace p = m->caretPlace(block, b);
        // Distance to the line's band, 0 inside it. It outranks the horizontal distance: with
        // lines at 0 to 20 and 20 to 40, a tap at 25 is 5 from the first and 0 from the second, so
        // only the second line's places compete on `dx`.
        const float dy = by < p.top              ? p.top - by
                         : by > p.top + p.height ? by - p.top - p.height
                                                 : 0;
        const float dx = std::abs(bx - p.x);
        if (dy < bestDy || (dy == bestDy && dx < bestDx)) {
            // `b` counts from the start of the shown part. Adding `drawStart_` gives an offset
            // into `text`, as there is no composition here and the display text equals `text`.
            bestDy = dy, bestDx = dx, best = drawStart_ + b;
        }
        if (b >= t.text.size())
            break;
    }
    setCaretPosition(best);
}

void InputField::activateInputField() {
    if (focused_ || !isInteractable() || !isActiveAndEnabled())
        return;
    // The other field ends its session first, while it still holds `focusedField_`, so its stop()
    // and onEndEdit come before this field's start().
    if (InputField* other = focusedField_.get(); other && other != this)
        other->deactivateInputField();
    focused_ = true;
    focusedField_ = this;
    caret_ = text.size();
    composition_.clear();
    compositionCursor_ = 0;
    blinkTime_ = 0;
    // update() compares this with the current frame to skip the text events that came along with
    // the focusing.
    activatedFrame_ = Time::frameCount();
    TextInputService::start(targetArea());
    refreshDisplay();
}

void InputField::deactivateInputField() {
    if (!focused_)
        return;
    // What the player saw is kept: an open composition is committed.
    if (!composition_.empty()) {
        // Moved out and cleared before the insert. Otherwise the refresh in changed() would show
        // the same text twice, once in `text` and once as composition.
        const std::string pending = std::move(composition_);
        composition_.clear();
        if (insert(pending))
            changed();
    }
    // Cleared before the refresh, so that fitToBox() goes back to the start of the line and
    // placeBars() leaves the bars empty.
    focused_ = false;
    if (focusedField_ == this)
        focusedField_.reset();
    // The typing service is shared: it goes on when another field holds the focus.
    if (!focusedField_)
        TextInputService::stop();
    refreshDisplay();
    placeBars();
    // Called last, so a handler finds the field unfocused with its display up to date.
    onEndEdit(text);
}

void InputField::setCaretPosition(std::size_t offset) {
    // An offset past the end becomes the end, and one inside a cluster is moved to a boundary.
    caret_ = clusters::floor(text, std::min(offset, text.size()));
    blinkTime_ = 0;
}

std::string InputField::displayText() const {
    if (composition_.empty())
        return text;
    // With "abcd", the caret at 2 and the composition "x" this gives "abxcd"; `text` itself stays
    // as it is.
    std::string s = text.substr(0, caret_);
    s += composition_;
    s.append(text, caret_, std::string::npos);
    return s;
}

bool InputField::caretVisible() const {
    if (!focused_)
        return false;
    if (caretBlinkRate <= 0)
        return true;
    const float period = 1 / caretBlinkRate;
    // The first half of each period shows the caret: at 2 blinks per second the period is 0.5 s
    // and the caret shows for 0.25 s. Setting `blinkTime_` to 0 therefore makes it visible at once
    // after an edit or a move.
    return std::fmod(blinkTime_, period) < period / 2;
}

void InputField::update() {
    if (!focused_)
        return;
    // A field that loses its interactable state while focused still ends properly, with its
    // composition committed and onEndEdit called.
    if (!isInteractable()) {
        deactivateInputField();
        return;
    }
    // Typing of this frame comes first; a press outside then ends editing.
    bool pressedOutside = false;
    for (const InputEvent& e : Input::pointerEvents())
        if (e.kind == InputEventKind::PointerDown && !hitsSelf(e.position))
            pressedOutside = true;
    // Keys of the frame that focused the field were meant for something else.
    if (Time::frameCount() != activatedFrame_) {
        for (const InputEvent& e : Input::textEvents()) {
            apply(e);
            // An event can end the session, such as Enter in a single line, and the events after
            // it must not edit the text.
            if (!focused_)
                return;
        }
    }
    if (pressedOutside) {
        deactivateInputField();
        return;
    }
    blinkTime_ += Time::unscaledDeltaTime();
}

void InputField::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::TextInput:
            // The committed text takes the place of the composition, which goes even when the
            // character limit lets nothing in.
            composition_.clear();
            compositionCursor_ = 0;
            if (insert(e.text))
                changed();
            return;
        case InputEventKind::TextComposition:
            // Cleaned by the same rules as committed text. The character limit does not apply yet;
            // insert() checks it on commit.
            composition_ = clean(e.text, lineType == LineType::MultiLine);
            // The cursor counts code points and is clamped to the cleaned text, which can be
            // shorter than what the event carried.
            compositionCursor_ =
                std::clamp(e.compositionCursor, 0, static_cast<int>(codePointCount(composition_)));
            blinkTime_ = 0;
            return;
        case InputEventKind::KeyDown:
            break;
        default:
            return;
    }
    if (!composition_.empty())
        return;  // the IME owns the keys while it composes
    blinkTime_ = 0;
    switch (e.key) {
        case EditKey::Backspace:
            // At the start of the text nothing changes, so no event is sent.
            if (caret_ > 0) {
                const std::size_t from = clusters::previous(text, caret_);
                text.erase(from, caret_ - from);
                caret_ = from;
                changed();
            }
            return;
        case EditKey::Delete:
            if (caret_ < text.size()) {
                // The caret offset stays. If the joined text has no cluster boundary there,
                // lateUpdate() moves it.
                text.erase(caret_, clusters::next(text, caret_) - caret_);
                changed();
            }
            return;
        case EditKey::Left:
            caret_ = clusters::previous(text, caret_);
            return;
        case EditKey::Right:
            caret_ = clusters::next(text, caret_);
            return;
        case EditKey::Home:
            caret_ = 0;
            return;
        case EditKey::End:
            caret_ = text.size();
            return;
        case EditKey::Enter:
            // In a multi-line field the break goes through insert() like typed text, so it counts
            // toward the limit and sends no event when there is no room.
            if (lineType == LineType::SingleLine)
                deactivateInputField();
            else if (insert("\n"))
                changed();
            return;
        case EditKey::Tab:
        case EditKey::None:
            return;
    }
}

bool InputField::insert(std::string_view typed) {
    std::string add = clean(typed, lineType == LineType::MultiLine);
    if (characterLimit > 0) {
        const std::size_t have = codePointCount(text);
        const std::size_t room =
            have >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - have;
        // Whole clusters only: half an emoji sequence would show as
        // something else.
        std::size_t keep = 0, used = 0;
        while (keep < add.size()) {
            const std::size_t end = clusters::next(add, keep);
            // With a limit of 5 and 4 code points in `text` there is room for 1. A cluster of 2
            // code points brings `used` to 2, so it is left out whole, and so is what follows it.
            used += codePointCount(std::string_view(add).substr(keep, end - keep));
            if (used > room)
                break;
            keep = end;
        }
        add.resize(keep);
    }
    if (add.empty())
        return false;
    // Code may have assigned a shorter `text` since the last lateUpdate(), and std::string::insert
    // throws for a position past the end.
    caret_ = std::min(caret_, text.size());
    text.insert(caret_, add);
    caret_ += add.size();
    // Text joined to what follows (a joiner before an emoji) leaves the
    // caret inside a cluster: step to its end.
    if (clusters::floor(text, caret_) != caret_)
        caret_ = clusters::next(text, caret_);
    return true;
}

void InputField::changed() {
    blinkTime_ = 0;
    // Refreshed before the event, so a handler already sees the new text in the component.
    refreshDisplay();
    onValueChanged(text);
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    // Code may have replaced the text.
    if (caret_ > text.size() || clusters::floor(text, caret_) != caret_)
        caret_ = clusters::floor(text, std::min(caret_, text.size()));
    // Runs in unfocused fields too, which is how text assigned by code gets shown. placeBars()
    // must follow, because it measures the component's text and uses the range chosen here.
    refreshDisplay();
    placeBars();
    // Keep the IME's window at the field while it moves (a window sliding in).
    if (focused_ && focusedField_ == this) {
        const Rect area = targetArea();
        if (area != TextInputService::area())
            TextInputService::start(area);
    }
}

void InputField::refreshDisplay() {
    if (textComponent) {
        std::string shown = displayText();
        // Sets `drawStart_` and `drawEnd_`, which the cut on the next line needs.
        fitToBox(shown);
        shown = shown.substr(drawStart_, drawEnd_ - drawStart_);
        if (textComponent->text != shown)
            textComponent->text = std::move(shown);
    }
    if (placeholder) {
        const bool show = text.empty() && composition_.empty();
        if (placeholder->enabled() != show)
            placeholder->setEnabled(show);
    }
}

void InputField::fitToBox(const std::string& display) {
    TextMeasurer* m = TextMeasurer::current();
    const float boxWidth = textComponent->transform().rect().width;
    drawEnd_ = display.size();
    // Several lines, no measurer or a box without width: the whole text is shown.
    if (lineType != LineType::SingleLine || !m || boxWidth <= 0) {
        drawStart_ = 0;
        return;
    }
    // Cluster boundaries and the width up to each.
    std::vector<std::size_t> bounds{0};
    std::vector<float> upTo{0};
    const std::vector<float> adv = m->advances(textComponent->style(), display);
    std::size_t cp = 0;
    for (std::size_t b = 0; b < display.size();) {
        const std::size_t e = clusters::next(display, b);
        float w = 0;
        // Advances are listed per code point, so a cluster's width is the sum over its code
        // points; `cp` runs on from cluster to cluster. A missing advance counts as 0.
        for (std::size_t n = codePointCount(std::string_view(display).substr(b, e - b)); n > 0;
             --n, ++cp)
            w += cp < adv.size() ? adv[cp] : 0;
        bounds.push_back(e);
        upTo.push_back(upTo.back() + w);
        b = e;
    }
    const std::size_t n = bounds.size() - 1;
    if (upTo[n] <= boxWidth + 0.01f) {
        drawStart_ = 0;
        return;
    }
    // Index of the last boundary that still fits when the line is drawn from `start`. With widths
    // 0, 10, 22, 30 and a box of 25, fill(0) is 2. It returns `start` itself when not even one
    // cluster fits.
    auto fill = [&](std::size_t start) {
        std::size_t end = start;
        while (end < n && upTo[end + 1] - upTo[start] <= boxWidth + 0.01f)
            ++end;
        return end;
    };
    if (!focused_) {
        // Nobody is editing: the start of the text.
        drawStart_ = 0;
        drawEnd_ = bounds[fill(0)];
        return;
    }
    auto indexOf = [&](std::size_t offset) {
        // The last boundary at or before `offset`. As bounds[0] is 0, upper_bound never returns
        // begin() and the subtraction cannot go below 0.
        return static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), offset) -
                                        bounds.begin() - 1);
    };
    const std::size_t caretIndex =
        indexOf(caret_ + codePointBytes(composition_, compositionCursor_));
    // Keep the window where it was unless the caret leaves it.
    std::size_t start = std::min(indexOf(drawStart_), caretIndex);
    // Moves right just until the caret fits. With widths 0, 10, 22, 30, a box of 25 and the caret
    // at index 3, start 0 needs 30 and start 1 needs 20, so it stops at 1.
    while (start < caretIndex && upTo[caretIndex] - upTo[start] > boxWidth + 0.01f)
        ++start;
    const std::size_t end = fill(start);
    // At the end of the text, use the room on the left.
    while (end == n && start > 0 && upTo[end] - upTo[start - 1] <= boxWidth + 0.01f)
        --start;
    drawStart_ = bounds[start];
    drawEnd_ = bounds[end];
}

void InputField::placeBars() {
    if (!caretGraphic_)
        return;
    InputFieldCaret& g = *caretGraphic_;
    // Emptied before the early return, so a field without focus draws no bars.
    g.bars.clear();
    g.text = textComponent;
    TextMeasurer* m = TextMeasurer::current();
    if (!focused_ || !textComponent || !m)
        return;
    const Text& t = *textComponent;
    const Rect r = t.transform().rect();
    const TextBlock block{t.text, t.style(), t.alignment, t.wrap, r.size()};
    const float top = r.y + r.height;  // box coordinates run down from here
    // Offsets into what is shown (a single line may show only a part).
    auto shownAt = [&](std::size_t displayOffset) {
        // Display offsets outside the shown part land on its nearer edge, so measuring stays
        // within the component's text.
        return std::clamp(displayOffset, drawStart_, drawEnd_) - drawStart_;
    };
    if (!composition_.empty()) {
        // One underline per line the composition covers.
        const float thickness = std::max(2.0f, static_cast<float>(t.fontSize) * 0.06f);
        const std::size_t begin = shownAt(caret_);
        const std::size_t end = shownAt(caret_ + composition_.size());
        CaretPlace from = m->caretPlace(block, begin);
        CaretPlace last = from;
        for (std::size_t b = begin; b < end;) {
            b = clusters::next(t.text, b);
            const CaretPlace p = m->caretPlace(block, b);
            if (p.top != from.top || b >= end) {
                const float right = p.top != from.top ? last.x : p.x;
                g.bars.push_back({{r.x + from.x, top - from.top - from.height + thickness,
                                   right - from.x, thickness},
                                  t.color});
                from = p;
            }
            last = p;
        }
    }
    if (caretVisible()) {
        // During a composition the caret stands at the IME's cursor inside it, otherwise at
        // `caret_`.
        const std::size_t at = shownAt(caret_ + codePointBytes(composition_, compositionCursor_));
        const CaretPlace p = m->caretPlace(block, at);
        // Centred on the place: x 40 with a width of 3 covers 38.5 to 41.5.
        g.bars.push_back(
            {{r.x + p.x - caretWidth / 2, top - p.top - p.height, caretWidth, p.height},
             caretColor});
    }
}

bool InputField::hitsSelf(Vector2 screenPoint) const {
    if (EventSystem* es = EventSystem::current()) {
        const RaycastResult hit = es->raycast(screenPoint);
        // Walks up from the hit object, so a hit on a child counts as the field. Something else
        // hit in front of the field, or no hit, counts as outside.
        for (const GameObject* o = hit.gameObject.get(); o; o = o->parent())
            if (o == &gameObject())
                return true;
        return false;
    }
    return transform().containsWorldPoint(Input::screenToWorld(screenPoint));
}

Rect InputField::targetArea() const {
    Vector3 c[4];
    transform().getWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    // Bounds over the four corners, so a rotated field is covered as well.
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // From centred coordinates with y up to an area measured from the upper left with y down. On
    // an 800x600 screen, x from -100 to 100 and y from 50 to 90 give x 300, y 210, width 200 and
    // height 40.
    return {minX + w / 2, h / 2 - maxY, maxX - minX, maxY - minY};
}

void InputField::onDisable() {
    Selectable::onDisable();
    // Disabling a focused field ends its session like a tap outside does, onEndEdit included.
    deactivateInputField();
}

void InputField::onDestroy() {
    // Only drops the shared focus handle; no event is sent from here.
    if (focusedField_ == this)
        focusedField_.reset();
}

}  // namespace engine
