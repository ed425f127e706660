#pragma once

#include "runtime/BooleanArray.h"
#include "runtime/Hashtable.h"
#include "runtime/ObjectArray.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/Vector.h"
#include "store/Setting.h"
#include "store/StoredScores.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScoreEntry;
class UserDatabase;

// Everything the game remembers between runs: settings, the high-score tables (one
// per game mode, ten entries each, best first) and the credit counter.
//
// Values are read and written at once, each write stored for good before the call
// returns, unless another program holds the store: then it is kept and stored as
// soon as it can be, at the latest when the store is destroyed (UserDatabase). Only
// the score tables are kept in memory, loaded by open() (and again once a store that
// could not be opened at the start has opened); a score added or a table
// cleared changes the tables as they are stored at that moment, so that a second
// copy of the game running in the same home loses nothing. A value name "Key\Name"
// is the value Name under the sub-key Key. Names compare without regard to case.
//
// Nothing here fails outward: a value that is absent, of another kind, or cannot be
// read gives the default; before open() every read gives its default and every write
// is dropped.
class User : public lang::Object {
public:
    static constexpr int kDefaultCredits = 500000;
    static constexpr int kTableSize = StoredScores::kTableSize;
    // Longer texts read as absent.
    static constexpr int kMaxText = 1023;

    User();
    ~User() override;

    // Opens the store of the product (creating it) and loads the score tables and credits.
    virtual void open(const lang::String& productKey);
    virtual int getInt(const lang::String& name, int defaultValue);
    virtual void setInt(const lang::String& name, int value);
    // A setting of the game's own, read with its usual fallback.
    int get(const Setting& setting) { return getInt(setting.name, setting.fallback); }
    void set(const Setting& setting, int value) { setInt(setting.name, value); }
    virtual lang::String getString(const lang::String& name, const lang::String& defaultValue);
    virtual void setString(const lang::String& name, const lang::String& value);
    // Removes the value, or when there is none the sub-key of that name with all it holds.
    virtual void remove(const lang::String& name);
    virtual void setBinary(const lang::String& name, const lang::BooleanArray& bytes);
    // Resizes `bytes` to the value and fills it; false when there is no such binary value.
    virtual bool getBinary(const lang::String& name, lang::BooleanArray& bytes);
    // Binary values of the product's key whose names begin with a prefix, taken as a
    // group: a game left during play is kept as such a group until it is continued.
    using NamedData = std::vector<std::pair<std::string, std::vector<unsigned char>>>;
    // Every value of the group is removed and these are stored, in one transaction:
    // all of them or, when that fails, none. `what` names them if they are lost.
    virtual void replaceGroup(const std::string& prefix, const NamedData& values, const std::string& what);
    virtual NamedData readGroup(const std::string& prefix);
    // Read and removed in one transaction, so that of two copies of the game taking the
    // group at once only one gets it; nothing while the store cannot be written at once.
    virtual NamedData takeGroup(const std::string& prefix);
    virtual void removeGroup(const std::string& prefix);
    // One new String for each sub-key of the product's key; the caller releases them.
    virtual void getSubKeys(lang::ObjectArray& names);

    // The position (0..9) the score takes in the mode's table, or -1 when it does not
    // enter. An equal score goes after the one already there.
    virtual int addScore(const lang::String& name, const lang::String& mode, int level, int score, int setting);
    virtual int addScore(const lang::String& name, int level, int score, int setting);
    // Entry i of a mode's table: "" , 0, -1 and 0 when there is no such entry.
    virtual lang::String getScoreName(const lang::String& mode, int i);
    virtual lang::String getScoreName(int i);
    virtual int getScoreLevel(const lang::String& mode, int i);
    virtual int getScoreLevel(int i);
    virtual int getScore(const lang::String& mode, int i);
    virtual int getScore(int i);
    virtual void clearScores(const lang::String& mode);
    virtual void clearAllScores();
    virtual int getScoreSetting(const lang::String& mode, int i);

    // When the counter is 0 it is first given out: set to kDefaultCredits.
    virtual int getCredits();
    virtual int addCredits(int n);
    virtual int subtractCredits(int n);
    virtual void resetCredits();

    bool instanceOf(const char* className) const override;

private:
    struct Location {
        std::string key;
        std::string name;
    };

    bool isOpen() const { return db && !rootKey.empty(); }
    Location locate(const lang::String& name) const;
    lang::Ref<lang::Vector> findTable(const lang::String& mode);
    lang::Ref<ScoreEntry> findEntry(const lang::String& mode, int i);
    void loadTables();
    // Runs the change on the stored tables in one transaction.
    void changeStoredScores(const std::function<void(const StoredScores&)>& change, const std::string& what);

    std::unique_ptr<UserDatabase> db;
    std::string rootKey;
    lang::Hashtable scoreTables;
    int credits = 0;
};
