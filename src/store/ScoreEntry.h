/*
 * Carries one score's values as a runtime object, which lets User keep it in a lang::Vector.
 */
#pragma once

#include "runtime/Object.h"
#include "runtime/String.h"

// One line of a high-score table.
class ScoreEntry : public lang::Object {
public:
    ScoreEntry(const lang::String& name, int score, int level, int setting)
        : name(name), score(score), level(level), setting(setting)
    {
    }

    lang::String name;
    int score;
    int level;
    int setting;
};
