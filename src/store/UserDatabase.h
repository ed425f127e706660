#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class SqliteDatabase;
class SqliteError;
class SqliteStatement;
}  // namespace platform

// The file behind the user store: one SQLite database per user holding rows of
// (key path, value name, kind, data), key paths and names compared without regard
// to case. Every write is its own transaction, so a crash or a kill of the game
// never leaves half a write behind, and a second running copy of the game sees
// each write at once.
//
// It never fails outward: a damaged file is moved aside and a fresh one started; a
// folder that cannot be written gives a store in memory for this run; a failed read
// answers "absent" and a failed write is lost. Each of these is said once on
// standard error.
class UserDatabase {
public:
    static constexpr const char* kFileName = "user.db";

    // $SPRONGLE_HOME, else $XDG_DATA_HOME/sprongle, else ~/.local/share/sprongle;
    // empty when none of these can be known.
    static std::string defaultDirectory();

    // Opens (creating) directory/user.db; an empty directory gives a store in memory.
    explicit UserDatabase(const std::string& directory);
    ~UserDatabase();
    UserDatabase(const UserDatabase&) = delete;
    UserDatabase& operator=(const UserDatabase&) = delete;

    // The database file, or empty for a store in memory.
    const std::string& path() const { return path_; }

    // Each read answers only for a value of its own kind.
    std::optional<std::int64_t> getInteger(const std::string& key, const std::string& name);
    std::optional<std::string> getText(const std::string& key, const std::string& name);
    std::optional<std::vector<unsigned char>> getBinary(const std::string& key, const std::string& name);

    // Writing replaces a value of any kind; the name keeps its first spelling.
    void setInteger(const std::string& key, const std::string& name, std::int64_t value);
    void setText(const std::string& key, const std::string& name, const std::string& value);
    void setBinary(const std::string& key, const std::string& name, const unsigned char* data, std::size_t size);
    // True when there was such a value.
    bool removeValue(const std::string& key, const std::string& name);
    // Removes the key's values and those of every key below it.
    void removeKey(const std::string& key);
    // The names of the keys directly below `key`, in the spelling first stored.
    std::vector<std::string> subKeys(const std::string& key);

    // Runs `writes` (calls of the setters above) as one transaction: all of them are
    // stored, or, when one fails, none.
    void writeTogether(const std::function<void()>& writes);

private:
    enum Kind : int { Integer = 1, Text = 2, Binary = 3 };

    void openFile(const std::string& directory);
    void openChecked(const std::string& path);
    // Says why on standard error.
    void openInMemory(const std::string& why);
    void find(const std::string& key, const std::string& name, Kind kind,
              const std::function<void(const platform::SqliteStatement&)>& take);
    void put(const std::string& key, const std::string& name, Kind kind,
             const std::function<void(platform::SqliteStatement&)>& bindData);
    void write(const std::function<void()>& change);
    void warnOnce(const platform::SqliteError& error);

    std::recursive_mutex mutex_;
    std::unique_ptr<platform::SqliteDatabase> db_;
    std::string path_;
    int batchDepth_ = 0;
    bool warned_ = false;
};
