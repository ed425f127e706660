#pragma once

// The game's arithmetic: points, level targets, the timer's warnings and how the shown
// score catches up with the real one. Pure functions, so that the numbers can be checked
// on their own.
class GameRules {
public:
    // Points for the balls of a player's move: `marked` balls of `kinds` different kinds.
    static int linePoints(int marked, int kinds, int level, bool easy);
    // Points for balls that line up without a move, in the `chain`-th cascade.
    static int chainPoints(int chain, int marked, int level, bool easy);
    // The bonus for finishing a level; the same in easy mode.
    static int levelBonus(int level);
    static int ballsToClear(int level, bool easy, bool demo);
    // Whether the warning sounds when the time left drops to `timeLeft`.
    static bool warns(int timeLeft);
    // The next value of a score display showing `shown` on its way to `score`.
    static int nextShownScore(int shown, int score);
};
