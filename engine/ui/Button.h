#pragma once

// A button: a click (or a submit) while interactable calls its listeners in
// the order they were added. onClick is the same kind of event as every
// other widget's: a window wires `onClick.add(this, &UIHome::OnPlay)`, and a
// listener whose object has been destroyed is dropped, not called.

#include "engine/core/MulticastDelegate.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Button)
public:
    MulticastDelegate<void()> onClick;

    void onPointerClick(PointerEventData& event) override;
    void onSubmit(PointerEventData& event) override;
};

}  // namespace engine
