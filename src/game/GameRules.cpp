/*
 * Works out points, targets and warnings from the arguments alone, with line and chain points
 * growing with the level and halved in easy mode.
 */
#include "game/GameRules.h"

#include <algorithm>

namespace {

int baseValue(int marked, int kinds) {
    switch (marked) {
    case 3: return 6;
    case 4: return 180;
    case 5: return 320;
    case 6: return kinds == 1 ? 1140 : 330;
    // Beyond six the value grows by a fixed amount per ball: eight of one kind give 2 * 2920 =
    // 5840, eight of mixed kinds 1040. Fewer than three give 0.
    default: return marked > 6 ? (marked - 6) * (kinds == 1 ? 2920 : 520) : 0;
    }
}

int halvedWhenEasy(int points, bool easy) { return easy ? points / 2 : points; }

}  // namespace

int GameRules::linePoints(int marked, int kinds, int level, bool easy) {
    return halvedWhenEasy((level + 4) * baseValue(marked, kinds), easy);
}

int GameRules::chainPoints(int chain, int marked, int level, bool easy) {
    // In chain 1 on level 2, three balls give 3 * 6 * 3 * 2 = 108.
    return halvedWhenEasy((chain + 2) * (level + 4) * marked * 2, easy);
}

int GameRules::levelBonus(int level) { return 1000 * level; }

int GameRules::ballsToClear(int level, bool easy, bool demo) {
    int target = demo ? 5000 : easy ? 20 * level + 30 : 25 * (level + 1);
    return std::max(target, 0);
}

bool GameRules::warns(int timeLeft) {
    if (timeLeft <= 10) return true;
    if (timeLeft <= 19) return timeLeft % 2 == 0;
    if (timeLeft <= 30) return timeLeft % 3 == 0;
    return false;
}

int GameRules::nextShownScore(int shown, int score) {
    if (score <= shown) return shown;
    // Each step is smaller than the gap that selects it, so the display cannot overshoot.
    if (score > shown + 10000) return shown + 9111;
    if (score > shown + 1000) return shown + 911;
    if (score > shown + 100) return shown + 91;
    if (score > shown + 10) return shown + 9;
    return score;
}
