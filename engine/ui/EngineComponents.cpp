#include "engine/scene/ComponentRegistry.h"

namespace engine {

void registerEngineComponents() {}

}  // namespace engine
