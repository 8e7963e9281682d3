/*
 * Fills ComponentRegistry with the engine's own component types, one add call per type. Runtime's
 * constructor runs this before any object can be built into its scene, and the registry is the
 * only state it changes.
 */
#include "engine/runtime/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Only the type is passed to each call; the name a prefab uses is not given here. A new engine
// component needs its header included above and a line in this list, or this function will not
// register it. The calls return nothing that is checked, so a caller gets no sign of failure from
// here.
void registerEngineComponents() {
    ComponentRegistry::add<Canvas>();
    ComponentRegistry::add<CanvasScaler>();
    ComponentRegistry::add<CanvasGroup>();
    ComponentRegistry::add<Image>();
    ComponentRegistry::add<Text>();
    ComponentRegistry::add<Button>();
    ComponentRegistry::add<Toggle>();
    ComponentRegistry::add<ToggleGroup>();
    ComponentRegistry::add<Slider>();
    ComponentRegistry::add<Dropdown>();
    ComponentRegistry::add<InputField>();
    ComponentRegistry::add<InputFieldCaret>();
    ComponentRegistry::add<AudioSource>();
    ComponentRegistry::add<Animator>();
    ComponentRegistry::add<ParticleSystem>();
    ComponentRegistry::add<ScrollRect>();
    ComponentRegistry::add<RectMask2D>();
    ComponentRegistry::add<HorizontalLayoutGroup>();
    ComponentRegistry::add<VerticalLayoutGroup>();
    ComponentRegistry::add<GridLayoutGroup>();
    ComponentRegistry::add<ContentSizeFitter>();
    ComponentRegistry::add<LayoutElement>();
}

}  // namespace engine
