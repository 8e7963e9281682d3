/*
 * Registers the engine's built-in component types with ComponentRegistry in one call, covering UI
 * widgets as well as audio, animation and particles.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// The types are listed by hand, so a new engine component needs both an include above and a line
// here to be registered by this call. Each type is named as a template argument, which is why its
// full header is included.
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
}

}  // namespace engine
