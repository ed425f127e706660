#pragma once
// An engine header that reaches up into the game, once by name and once around the rule.
#include "engine/Sprite.h"
#include "game/SprongyCanvas.h"
#include "../game/Board.h"
