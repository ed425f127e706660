// The game's entry point: the windows and the loader come from src/window, the
// canvas the game runs on is made here, where every part of the program meets.

#include "engine/GameCanvas.h"
#include "window/Program.h"

int main(int argc, char** argv)
{
    return Program::main(argc, argv, [](const std::optional<int>&) {
        return lang::Ref<LoaderCanvas>(lang::make<GameCanvas>());
    });
}
