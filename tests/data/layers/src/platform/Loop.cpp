// A platform class that calls up into the frame loop.
#include "engine/RenderThread.h"
