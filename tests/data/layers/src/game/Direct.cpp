// Game code that uses an outside package directly instead of a platform header.
#include <SDL.h>
#include <vector>
#include <sys/stat.h>
#include "engine/GameCanvas.h"
