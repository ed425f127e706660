// The platform layer is where outside packages belong.
#include <SDL.h>
#include "runtime/Object.h"
