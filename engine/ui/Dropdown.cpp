/*
 * Keeps a list of options with one chosen index, and builds the open list from the template each
 * time it is shown. Value changes from code and from picks both go through set, which clamps,
 * refreshes the caption and then notifies. show measures the template, clones it, fills one entry
 * per option, places the list and puts a blocker under it. hide destroys both objects; the handles
 * list_ and blocker_ are the only record of the open state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

using IndexPath = std::vector<std::size_t>;

// Child indices from `from` down to `to`; none when `to` is not at or below `from`.
std::optional<IndexPath> pathBetween(const GameObject& from, const GameObject& to) {
    // Collected from the bottom up, then reversed, so that follow can walk the same steps
    // downwards in a clone of the tree.
    IndexPath steps;
    for (const GameObject* o = &to; o != &from; o = o->parent()) {
        if (!o->parent())
            return std::nullopt;
        steps.push_back(static_cast<std::size_t>(o->siblingIndex()));
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

GameObject* follow(GameObject& from, const IndexPath& steps) {
    GameObject* o = &from;
    for (std::size_t i : steps) {
        if (i >= o->childCount())
            return nullptr;
        o = &o->child(i);
    }
    return o;
}

// The object with a Toggle that holds `part`, strictly below `top`.
GameObject* itemHolding(GameObject& top, GameObject* part) {
    // Stops before `top`, so a Toggle on the template itself does not count as an item.
    for (GameObject* o = part; o && o != &top; o = o->parent())
        if (o->getComponent<Toggle>())
            return o;
    return nullptr;
}

GameObject* rootCanvasOf(GameObject& o) {
    GameObject* root = nullptr;
    // Does not stop at the first match: each enabled canvas further up replaces the last, which
    // leaves the outermost one.
    for (GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>(); c && c->enabled())
            root = p;
    return root;
}

float top(const Rect& r) {
    return r.y + r.height;
}

void worldSpan(const RectTransform& t, float& bottom, float& topEdge) {
    Vector3 c[4];
    t.getWorldCorners(c);
    // All four corners are compared because rotation or a negative scale can put any of them
    // lowest.
    bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    topEdge = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
}

}  // namespace

void Dropdown::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("template", templateRect);
    v.field("captionText", captionText);
    v.field("captionImage", captionImage);
    v.field("itemText", itemText);
    v.field("itemImage", itemImage);
    v.field("value", value_);
    // Options travel as two lists: the texts, and the images by position
    // (an empty sprite object, the default sprite, for an option without one).
    std::vector<std::string> texts;
    std::vector<Sprite> images;
    // One past the last option that has an image, so trailing options without one add nothing.
    // With images on options 0 and 2 of five, three sprites are passed, the middle one empty.
    std::size_t withImage = 0;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        texts.push_back(options_[i].text);
        if (options_[i].image)
            withImage = i + 1;
    }
    for (std::size_t i = 0; i < withImage; ++i)
        images.push_back(options_[i].image.value_or(Sprite{}));
    v.field("options", texts);
    v.field("optionImages", images);
    // The visitor may have replaced both lists. The texts decide the number of options, and images
    // beyond that number are ignored.
    options_.resize(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        options_[i].text = texts[i];
        if (i < images.size() && images[i] != Sprite{})
            options_[i].image = images[i];
        else
            options_[i].image.reset();
    }
}

void Dropdown::awake() {
    Selectable::awake();
    // The template only serves as a pattern to clone, so it is hidden from the start.
    if (RectTransform* t = templateRect.get())
        t->gameObject().setActive(false);
}

void Dropdown::onEnable() {
    Selectable::onEnable();
    // The index may not fit the options, for instance after fields were loaded, so it is clamped
    // here without notifying.
    value_ = clampIndex(value_);
    refreshShownValue();
}

void Dropdown::onDisable() {
    // The list and blocker are separate objects outside this one's control, so they have to be
    // closed explicitly.
    hide();
    Selectable::onDisable();
}

void Dropdown::update() {
    if (isExpanded() && Input::getKeyDown(KeyCode::Escape))
        hide();
}

int Dropdown::clampIndex(int index) const {
    int last = static_cast<int>(options_.size()) - 1;
    // With no options `last` is -1; raising it to 0 keeps the clamp range valid and yields index
    // 0.
    return std::clamp(index, 0, std::max(last, 0));
}

void Dropdown::set(int index, bool notify) {
    int next = clampIndex(index);
    // Compares after clamping: with three options and value 2, asking for 9 changes nothing and
    // notifies nobody.
    if (next == value_)
        return;
    // Stored and shown before the listeners run, so they read the new value.
    value_ = next;
    refreshShownValue();
    if (notify)
        onValueChanged(value_);
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options_.push_back({t, std::nullopt});
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    // Out of range happens with an empty list, or after options were removed in place. The caption
    // is then blanked and its image disabled.
    const OptionData* shown = value_ >= 0 && static_cast<std::size_t>(value_) < options_.size()
                                  ? &options_[static_cast<std::size_t>(value_)]
                                  : nullptr;
    if (Text* t = captionText.get())
        t->text = shown ? shown->text : std::string();
    if (Image* img = captionImage.get()) {
        bool has = shown && shown->image;
        if (has)
            img->sprite = *shown->image;
        img->setEnabled(has);
    }
}

void Dropdown::onPointerClick(PointerEventData&) {
    show();
}

void Dropdown::onSubmit(PointerEventData&) {
    show();
}

void Dropdown::show() {
    // A repeated click while the list is open must not build a second one.
    if (isExpanded() || !isActiveAndEnabled() || !isInteractable())
        return;
    RectTransform* tpl = templateRect.get();
    GameObject* root = rootCanvasOf(gameObject());
    // The list is added beside the template and the blocker under the root canvas, so both parents
    // must exist.
    if (!tpl || !tpl->gameObject().parent() || !root) {
        Log::error("Dropdown '" + gameObject().path() + "': no template under a canvas");
        return;
    }
    GameObject& templateObject = tpl->gameObject();
    GameObject* textObject = itemText ? &itemText->gameObject() : nullptr;
    GameObject* imageObject = itemImage ? &itemImage->gameObject() : nullptr;
    GameObject* item = itemHolding(templateObject, textObject ? textObject : imageObject);
    // With neither item text nor item image found under a Toggle, the template's own first Toggle
    // below its root is taken.
    if (!item)
        if (auto* t = templateObject.getComponentInChildren<Toggle>(true);
            t && &t->gameObject() != &templateObject)
            item = &t->gameObject();
    auto itemPath = item ? pathBetween(templateObject, *item) : std::nullopt;
    auto textPath = textObject && item ? pathBetween(*item, *textObject) : std::nullopt;
    auto imagePath = imageObject && item ? pathBetween(*item, *imageObject) : std::nullopt;
    // Everything is checked before cloning, so a bad template leaves nothing half built. An empty
    // item path would mean the item is the template itself.
    if (!itemPath || itemPath->empty() || (textObject && !textPath) ||
        (imageObject && !imagePath)) {
        Log::error("Dropdown '" + gameObject().path() +
                   "': the template needs an item with a Toggle holding the item text and image");
        return;
    }

    // Measured on the template in place, where its parents give it its size.
    const RectTransform& itemRect = item->transform();
    const RectTransform& holder = item->parent()->transform();
    const float itemScale = itemRect.localScale().y;
    const float itemHeight = itemRect.rect().height;
    const float step = itemHeight * itemScale;
    const float itemTop = itemRect.localPosition().y + top(itemRect.rect()) * itemScale;
    // Distance from the parent's top edge down to the item's top edge, kept as the margin above
    // the first entry.
    const float topOffset = top(holder.rect()) - itemTop;

    auto copy = templateObject.clone();
    copy->setName("Dropdown List");
    auto& canvas = copy->addComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kListSortingOrder;
    // The clone has the same child order as the template, so the index path leads to the matching
    // item.
    GameObject* itemCopy = follow(*copy, *itemPath);
    GameObject* itemParent = itemCopy->parent();

    // The item listeners hold a handle rather than `this`, so a pick after the drop-down is gone
    // does nothing.
    Handle<Dropdown> self(this);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject& entry = itemParent->addChild(itemCopy->clone());
        entry.setName("Item " + std::to_string(i));
        entry.setActive(true);
        RectTransform& t = entry.transform();
        Vector2 lo = t.anchorMin(), hi = t.anchorMax(), size = t.sizeDelta(),
                pos = t.anchoredPosition();
        // Both vertical anchors go to the parent's top edge, so sizeDelta.y is the full height and
        // pos.y counts down from that edge.
        lo.y = hi.y = 1;
        size.y = itemHeight;
        // With margin 5, height 40, scale 1 and pivot 0.5, entries 0 and 1 land at -25 and -65.
        pos.y =
            -topOffset - static_cast<float>(i) * step - (1 - t.pivot().y) * itemHeight * itemScale;
        t.setAnchors(lo, hi);
        t.setSizeDelta(size);
        t.setAnchoredPosition(pos);
        if (textPath)
            if (GameObject* o = follow(entry, *textPath))
                if (auto* text = o->getComponent<Text>())
                    text->text = options_[i].text;
        if (imagePath)
            if (GameObject* o = follow(entry, *imagePath))
                if (auto* img = o->getComponent<Image>()) {
                    if (options_[i].image)
                        img->sprite = *options_[i].image;
                    img->setEnabled(options_[i].image.has_value());
                }
        // Every tap on an item picks it, also on the one already chosen, so
        // the items keep out of any group that would refuse to switch off.
        auto* toggle = entry.getComponent<Toggle>();
        toggle->setGroup(nullptr);
        // Marks the current choice before the listener below is added, so building the list never
        // counts as a pick.
        toggle->setIsOnWithoutNotify(static_cast<int>(i) == value_);
        int index = static_cast<int>(i);
        toggle->onValueChanged.add([self, index](bool) {
            if (Dropdown* d = self.get())
                d->pick(index);
        });
    }
    GameObject::destroy(itemCopy);  // detached: freed now

    // One item was laid out; make room for the others below it.
    RectTransform& lt = copy->transform();
    float grow = (static_cast<float>(options_.size()) - 1) * step;
    // Five options at step 40 add 160. With pivot 0.5 the list also moves down 80, so its top edge
    // stays put; with pivot 1 it needs no move.
    lt.setSizeDelta(lt.sizeDelta() + Vector2{0, grow});
    lt.setAnchoredPosition(lt.anchoredPosition() - Vector2{0, grow * (1 - lt.pivot().y)});

    GameObject& list = templateObject.parent()->addChild(std::move(copy));
    // Placed only after it has a parent, since its world corners depend on the parents'
    // transforms.
    placeOnScreen(list.transform(), root->transform());
    list.setActive(true);
    list_ = &list;

    GameObject& blocker = root->addChild("Blocker");
    // Covers the root canvas one order below the list, so it is hit only where the list is not.
    blocker.transform().stretchToParent();
    auto& blockerCanvas = blocker.addComponent<Canvas>();
    blockerCanvas.overrideSorting = true;
    blockerCanvas.sortingOrder = kListSortingOrder - 1;
    // Fully transparent, but still a graphic that pointers can hit.
    blocker.addComponent<Image>().color = Color{0, 0, 0, 0};
    auto& button = blocker.addComponent<Button>();
    button.transition = Selectable::Transition::None;
    button.onClick.add(this, &Dropdown::hide);
    blocker_ = &blocker;
}

void Dropdown::placeOnScreen(RectTransform& list, const RectTransform& root) const {
    float listBottom, listTop, rootBottom, rootTop, ownBottom, ownTop;
    worldSpan(list, listBottom, listTop);
    worldSpan(root, rootBottom, rootTop);
    worldSpan(transform(), ownBottom, ownTop);
    // Only the bottom edge is tested; a list that ends above it stays where the template put it.
    if (listBottom >= rootBottom)
        return;
    // Mirror it to above the drop-down, at the same gap.
    float gap = ownBottom - listTop;
    // With the drop-down from -450 to -410 and the list from -650 to -450, the gap is 0 and the
    // shift 240, so the list's bottom lands at -410.
    float shift = ownTop + gap - listBottom;
    if (listTop + shift > rootTop) {
        // Fits on neither side: lift it from the bottom edge as far as
        // needed, no further than to put its top at the top edge, so that
        // every item can be reached.
        shift = std::min(rootBottom - listBottom, rootTop - listTop);
        // Happens when the list's top is already at or above the canvas top, which leaves no room
        // to lift it.
        if (shift <= 0)
            return;
    }
    // The shift is in world units but anchoredPosition is in the parent's: at parent scale 2, a
    // shift of 240 becomes 120.
    float parentScale = list.parent() ? list.parent()->lossyScale().y : 1;
    if (parentScale == 0)
        return;
    list.setAnchoredPosition(list.anchoredPosition() + Vector2{0, shift / parentScale});
}

// Closes the list even when the index is unchanged and set returns early. Listeners run while the
// list is still open.
void Dropdown::pick(int index) {
    set(index, true);
    hide();
}

void Dropdown::hide() {
    if (GameObject* l = list_.get())
        GameObject::destroy(l);
    if (GameObject* b = blocker_.get())
        GameObject::destroy(b);
    // Cleared at once, so isExpanded is false as soon as hide returns. Calling it with nothing
    // open has no effect.
    list_.reset();
    blocker_.reset();
}

}  // namespace engine
