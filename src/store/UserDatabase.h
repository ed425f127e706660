#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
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
// Nothing here waits for another program's lock: the game calls the store from its
// frame loop. A write is stored before the call returns when the store is free;
// when another program (a second copy of the game, a backup, someone's sqlite3)
// holds it, the write is kept, in order, and a thread of the store's own tries it
// again until it goes in. Reads meanwhile answer what the kept writes will leave.
// A store that cannot even be opened at the start (held under an exclusive lock, or
// being created by another program) is opened by that thread as soon as it can be:
// until then reads answer only what the kept writes leave, and once it is open and
// they are in, whenOpened()'s callback is told so that what was read can be read
// again. A store a full disk keeps from being opened is treated the same, but read
// meanwhile from the file as it stands. At the end the kept writes are given kFinalWaitMs more; only what still
// cannot be stored then is lost, and the player is told exactly what: in a message
// box, or on standard error when a signal ended the program (nobody is there to
// answer a box, and a session's end does not wait for one).
//
// It never fails outward: a damaged file is moved aside and a fresh one started; a
// folder that cannot be written gives a store in memory for this run; a failed read
// answers "absent" and a write that fails other than on a lock is lost. Each of
// these is said once on standard error.
class UserDatabase {
public:
    static constexpr const char* kFileName = "user.db";
    // How long kept writes may still wait for the store when it is closed.
    static constexpr int kFinalWaitMs = 10000;
    // And when the program was asked to end by a signal: a session that is ending
    // kills what is still running after a few seconds.
    static constexpr int kSignalWaitMs = 2000;
    // How often a kept write is tried again.
    static constexpr int kRetryMs = 50;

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

    // Called on the store's own thread when a store that could not be opened at the
    // start has opened and every write kept until then is in it. It may call the
    // getters (not the setters).
    void whenOpened(std::function<void()> reread);
    // Gives the kept writes their last chance, says what is lost, and stops the store's
    // own thread (the destructor does the same). An owner whose whenOpened() callback
    // reaches the owner's own members calls it while those still stand.
    void finish();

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
    // stored, or, when one fails, none. When they have to be kept for later they run
    // on the store's thread, so they must hold copies of what they use and call
    // nothing but this store. `what` names them to the player if they are lost.
    void writeTogether(const std::function<void()>& writes, const std::string& what = "changes to the settings");
    // Values of `key` whose names begin with `prefix`, binary data each (values of
    // another kind read as no bytes), by name as first spelt.
    using NamedData = std::vector<std::pair<std::string, std::vector<unsigned char>>>;
    NamedData valuesNamed(const std::string& key, const std::string& prefix);
    // The same, removed in the same transaction: of two programs taking them at once,
    // one gets them and the other nothing. Nothing either while another program holds
    // the store, or writes wait to be stored: the values stay for a later try.
    NamedData takeValues(const std::string& key, const std::string& prefix);
    // Removes them, as a write like the setters (so also inside writeTogether).
    void removeValues(const std::string& key, const std::string& prefix);

    // Runs `reads` (calls of the getters above) on one view of the file, which no
    // other copy's write changes half-way.
    void readTogether(const std::function<void()>& reads);


private:
    enum Kind : int { Integer = 1, Text = 2, Binary = 3 };
    using Value = std::variant<std::int64_t, std::string, std::vector<unsigned char>>;
    struct Stored {
        Kind kind;
        Value value;
    };
    // A write, with what it leaves for the reads that come before it is stored.
    struct Write {
        enum Effect { Changes, Sets, Removes, RemovesKey };
        std::function<void()> apply;
        std::string what;
        Effect effect = Changes;
        std::string key;
        std::string name;
        std::optional<Stored> leaves;
    };

    void openFile(const std::string& directory);
    // False while another program's lock keeps the file from being opened; any
    // other failure ends in a fresh file or a store in memory, said.
    bool openOrWait(const std::string& path);
    void openChecked(const std::string& path);
    // Says why on standard error.
    void openInMemory(const std::string& why);
    std::optional<Stored> find(const std::string& key, const std::string& name);
    // What the newest kept write says about the value, when one says anything.
    std::optional<std::optional<Stored>> findKept(const std::string& key, const std::string& name) const;
    void put(const std::string& key, const std::string& name, Stored stored);
    void submit(Write write);
    // True when the write is stored or has failed for good (which is said); false
    // when another program holds the store.
    bool tryToStore(const Write& write);
    void keepTrying();
    // When the kept writes are given up: the final wait, cut short by a signal.
    std::chrono::steady_clock::time_point giveUpAt() const;
    void warnOnce(const platform::SqliteError& error);

    std::recursive_mutex mutex_;
    std::unique_ptr<platform::SqliteDatabase> db_;
    // What reads use while a full disk keeps db_ from being opened.
    std::unique_ptr<platform::SqliteDatabase> snapshot_;
    // Why the kept writes wait, for the player if they are lost.
    std::string waitingFor_;
    // Statements run for every value, prepared once.
    std::unique_ptr<platform::SqliteStatement> read_;
    std::unique_ptr<platform::SqliteStatement> upsert_;
    std::string path_;
    int batchDepth_ = 0;
    bool warned_ = false;

    // Writes the store could not take yet, oldest first, and the thread that stores them.
    std::deque<Write> kept_;
    std::condition_variable_any wake_;
    std::thread retrier_;
    bool finishing_ = false;
    std::chrono::steady_clock::time_point giveUpAt_;
    // The file was opened late, and whoever read it before has not been told yet.
    bool openedLate_ = false;
    std::function<void()> reread_;
};
