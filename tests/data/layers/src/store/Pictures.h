#pragma once
// The settings store has no use for pictures, though graphics ranks below it.
#include "platform/Clock.h"
#include "graphics/Image.h"
