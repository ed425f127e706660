#pragma once

#include <functional>
#include <string>
#include <vector>

class UserDatabase;

// The high-score tables as the store holds them: numbered sets of the values
// SCORE, SCORENAME, SCOREMODE, LEVEL and SCORESETTING + n in the product's key,
// from 0 up to the first set without a score, each mode's entries best first.
//
// A change reads what is stored now and writes the result back, and is meant to
// run inside one transaction (UserDatabase::writeTogether): two copies of the game
// playing at once then never write over each other's scores.
class StoredScores {
public:
    static constexpr int kTableSize = 10;
    // No more sets than this are read. The game never stores more than ten a mode,
    // and a store holding a million (damaged, or filled by something else) would
    // otherwise take many minutes to open.
    static constexpr int kMaxSets = 1000;

    struct Entry {
        std::string mode;
        std::string name;
        int score;
        int level;
        int setting;
    };

    // Where a new score goes in a table of `size` entries, best first: before the
    // first of the ten shown that is strictly lower, else at the end while there is
    // room; -1 when it does not enter.
    static int placeFor(int score, int size, const std::function<int(int)>& scoreAt);

    StoredScores(UserDatabase& db, std::string key);

    // The stored sets in their order, at most kMaxSets.
    std::vector<Entry> read() const;
    // Adds the entry to its mode's table as stored now.
    void add(const Entry& entry) const;
    // Empties one mode's table as stored now, or every table.
    void clear(const std::string& mode) const;
    void clearAll() const;

private:
    // Writes the entries as sets 0..n-1 and takes away the sets from n up to
    // `storedBefore`, which would be read again otherwise.
    void write(const std::vector<Entry>& entries, int storedBefore) const;
    void erase(int from, int to) const;

    UserDatabase* db_;
    std::string key_;
};
