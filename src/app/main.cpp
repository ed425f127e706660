// The game's entry point: the windows and the loader come from src/window, the
// canvas the game runs on is made here, where every part of the program meets.

#include "game/SprongyCanvas.h"
#include "window/Program.h"

int main(int argc, char** argv)
{
    return Program::main(argc, argv, [](const std::optional<int>& seed) {
        return lang::Ref<LoaderCanvas>(seed ? lang::make<SprongyCanvas>(*seed) : lang::make<SprongyCanvas>());
    });
}
