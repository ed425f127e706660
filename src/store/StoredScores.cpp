/*
 * Stores every mode's high scores as one run of numbered sets in a UserDatabase. A change reads
 * the whole run, edits it in memory, writes it back from set 0 and then removes the sets left over
 * at the end. Nothing is cached between calls, so each change starts from what the store holds at
 * that moment.
 */
#include "store/StoredScores.h"

#include "store/UserDatabase.h"

#include <algorithm>
#include <utility>

namespace {

std::string numbered(const char* name, int n)
{
    return name + std::to_string(n);
}

// The entries grouped by mode, modes in the order they first come.
std::vector<std::vector<StoredScores::Entry>> byMode(const std::vector<StoredScores::Entry>& entries)
{
    std::vector<std::vector<StoredScores::Entry>> tables;
    for (const StoredScores::Entry& entry : entries) {
        // Reading t[0] needs no size test, because a table is only created together with its first
        // entry.
        auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t[0].mode == entry.mode; });
        if (table == tables.end())
            tables.push_back({entry});
        else
            table->push_back(entry);
    }
    return tables;
}

}  // namespace

int StoredScores::placeFor(int score, int size, const std::function<int(int)>& scoreAt)
{
    // A table may hold one more than it shows; only the ten shown places are open.
    const int shown = std::min(size, kTableSize);
    // The strict comparison puts a tie after the scores already there: 40 added to 50, 40, 30 gets
    // place 2. In a full table whose tenth score is 40, another 40 gets -1.
    for (int i = 0; i < shown; ++i)
        if (scoreAt(i) < score)
            return i;
    return size < kTableSize ? size : -1;
}

StoredScores::StoredScores(UserDatabase& db, std::string key) : db_(&db), key_(std::move(key)) {}

std::vector<StoredScores::Entry> StoredScores::read() const
{
    std::vector<Entry> entries;
    for (int n = 0; n < kMaxSets; ++n) {
        const auto score = db_->getInteger(key_, numbered("SCORE", n));
        // A score of -1 ends the sets, as a missing one does.
        if (!score || *score == -1)
            break;
        // Only the score decides whether a set exists; its other values fall back when missing and
        // do not end the reading.
        entries.push_back({db_->getText(key_, numbered("SCOREMODE", n)).value_or(""),
                           db_->getText(key_, numbered("SCORENAME", n)).value_or(""), static_cast<int>(*score),
                           static_cast<int>(db_->getInteger(key_, numbered("LEVEL", n)).value_or(0)),
                           static_cast<int>(db_->getInteger(key_, numbered("SCORESETTING", n)).value_or(0))});
    }
    return entries;
}

void StoredScores::add(const Entry& entry) const
{
    const std::vector<Entry> stored = read();
    std::vector<std::vector<Entry>> tables = byMode(stored);
    auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t[0].mode == entry.mode; });
    if (table == tables.end()) {
        tables.push_back({entry});
    } else {
        const int at = placeFor(entry.score, static_cast<int>(table->size()), [&](int i) { return (*table)[i].score; });
        // Leaving before write() keeps the store untouched when the score does not enter.
        if (at < 0)
            return;
        table->insert(table->begin() + at, entry);
    }
    std::vector<Entry> merged;
    // An insertion into a table of ten leaves eleven, and the cut here drops the last. Sets are
    // also regrouped: modes A, B, A are written back as A, A, B.
    for (const auto& each : tables)
        merged.insert(merged.end(), each.begin(), each.begin() + std::min<std::size_t>(each.size(), kTableSize));
    write(merged, static_cast<int>(stored.size()));
}

void StoredScores::clear(const std::string& mode) const
{
    const std::vector<Entry> stored = read();
    std::vector<Entry> kept;
    std::copy_if(stored.begin(), stored.end(), std::back_inserter(kept),
                 [&](const Entry& entry) { return entry.mode != mode; });
    // Closing the gaps matters because read() stops at the first missing score. If 4 of 10 sets
    // go, the other 6 become sets 0 to 5 and sets 6 to 9 are erased.
    write(kept, static_cast<int>(stored.size()));
}

void StoredScores::clearAll() const
{
    erase(0, static_cast<int>(read().size()));
}

void StoredScores::write(const std::vector<Entry>& entries, int storedBefore) const
{
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const Entry& entry = entries[n];
        const int i = static_cast<int>(n);
        db_->setText(key_, numbered("SCORENAME", i), entry.name);
        db_->setText(key_, numbered("SCOREMODE", i), entry.mode);
        db_->setInteger(key_, numbered("SCORE", i), entry.score);
        db_->setInteger(key_, numbered("LEVEL", i), entry.level);
        db_->setInteger(key_, numbered("SCORESETTING", i), entry.setting);
    }
    // When the list has grown or kept its length, this range is empty and nothing is removed.
    erase(static_cast<int>(entries.size()), storedBefore);
}

// The settings of each set are kept, as they always have been; without its score a
// set is not read again.
void StoredScores::erase(int from, int to) const
{
    for (int n = from; n < to; ++n)
        for (const char* name : {"SCORENAME", "SCORE", "LEVEL", "SCOREMODE"})
            db_->removeValue(key_, numbered(name, n));
}
