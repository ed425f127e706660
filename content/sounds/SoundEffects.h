#pragma once

#include "Synth.h"

// The eighteen effects, each made to sound like what it stands for. Sounds heard
// many times a minute (falls, bounces, ticks) are short and quieter than the rare ones.
namespace SoundEffects {

Sound lineFliesOut();
Sound ballsFell(int variant);
Sound boardSettled();
Sound timeWarning();
Sound select();
Sound refuse();
Sound cascadeBonus();
Sound gameOver();
Sound swap(int variant);
Sound levelBonus();
Sound floorBounce(int variant);
Sound timeUp();

} // namespace SoundEffects
