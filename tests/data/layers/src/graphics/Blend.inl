// Included into a graphics source, so the build never compiles it on its own.
#include "runtime/Object.h"
#include "window/Frame.h"
