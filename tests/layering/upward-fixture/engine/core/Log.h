#pragma once

#include "engine/ui/Widget.h"
