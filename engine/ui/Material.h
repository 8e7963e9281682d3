#pragma once

// Material is a resource and lives in engine/resources, below ui; this
// header keeps the old path compiling until its last users move over.
#include "engine/resources/Material.h"  // IWYU pragma: export
