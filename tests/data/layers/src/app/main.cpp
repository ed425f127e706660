// The composition root may include every layer.
#include "game/SprongyCanvas.h"
#include "window/Program.h"
