/*
 * Keeps typed settings in one SQLite table and goes on working while that file is locked,
 * unwritable or damaged. A change other than takeValues becomes a Write whose apply closure holds
 * the SQL; submit runs it at once in a transaction or, when the store is busy or not open, queues
 * it in kept_. The thread running keepTrying opens the file if need be and empties that queue from
 * the front, so changes land in the order they were made. Single-value reads ask the queue first,
 * then the open database, then a read-only snapshot. One mutex guards this shared state, and it
 * must be recursive because locked methods call each other. The destructor runs finish, which
 * gives the queue a last limited time and reports what is left.
 */
#include "store/UserDatabase.h"

#include "platform/MessageBox.h"
#include "platform/SessionSignals.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"
#include "store/Setting.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The NOCASE collations make "Volume" and "volume" the same row, for lookups as well as for the
// conflict clause in put. The data column has no declared type, so SQLite converts nothing and a
// value comes back in the type it was bound with, which find checks.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " kind INTEGER NOT NULL,"
    " data,"
    " PRIMARY KEY (key, name)) WITHOUT ROWID";

// As SQLite's NOCASE: ASCII letters only, so that C++ and SQL agree on what matches.
char fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty prefix matches every text.
bool startsWithFolded(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    return true;
}

// With equal lengths, a prefix match covers the whole text.
bool sameFolded(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && startsWithFolded(a, b);
}

// Also false when stat fails for another reason, such as a folder on the way that may not be
// searched.
bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// mkdir -p, with folders the game creates kept private to the user.
bool makeDirectories(const std::string& directory, std::string& error)
{
    // The search starts at 1 so that the leading slash of an absolute path does not give an empty
    // prefix. "/a/b" makes "/a" first, then finds no further slash and makes the whole "/a/b"
    // before the loop ends.
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + prefix + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    // mkdir reports EEXIST for a plain file of that name too, so the loop alone does not prove
    // that the last part is a folder.
    struct stat info;
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = directory + " is not a folder";
        return false;
    }
    return true;
}

// Keeps the damaged file (someone may want to rescue it) under a name of its own.
std::string moveAside(const std::string& path)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp has a resolution of one second, so a name already taken gets "-2", then "-3" and
    // so on; rename would otherwise replace the earlier file. An empty result means the damaged
    // file could not be moved and is still at its old path.
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; exists(target); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0)
        return std::string();
    // The log belongs to the damaged file; the index is rebuilt from nothing.
    std::rename((path + "-wal").c_str(), (target + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    return target;
}

}  // namespace

// The first usable variable wins, and one set to an empty text counts as unset. SPRONGLE_HOME is
// taken as it stands, while the other two get a subfolder added. The result is empty when none is
// usable, which the constructor answers with a store in memory.
std::string UserDatabase::defaultDirectory()
{
    if (const char* home = std::getenv("SPRONGLE_HOME"); home != nullptr && *home != '\0')
        return home;
    // A relative XDG_DATA_HOME is to be ignored, by the XDG rules.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return std::string(data) + "/sprongle";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.local/share/sprongle";
    return std::string();
}

UserDatabase::UserDatabase(const std::string& directory)
{
    if (directory.empty())
        openInMemory("no home folder is known");
    else
        openFile(directory);
}

// The store's thread uses the members of this object, so it has to be joined before they are
// destroyed.
UserDatabase::~UserDatabase()
{
    finish();
}

void UserDatabase::openFile(const std::string& directory)
{
    std::string error;
    if (!makeDirectories(directory, error))
        return openInMemory(error);
    const std::string path = directory + "/" + kFileName;
    if (openOrWait(path))
        return;
    // Held by another program: the game starts at once, on what the kept writes
    // leave, and the store's thread opens the file once it is free.
    path_ = path;
    // The new thread takes this mutex first, so it cannot look at any state until retrier_ has
    // been assigned. path_ is set before the thread starts because keepTrying opens whatever it
    // names.
    std::lock_guard lock(mutex_);
    retrier_ = std::thread([this] { keepTrying(); });
}

// True means db_ is usable, be it the file or a store in memory; false means the file should be
// tried again later. A busy file gives false. A disk failure on an existing file gives false too,
// once a snapshot can be read. Damage moves the file aside and tries once more with a fresh one.
// Other failures end in memory.
bool UserDatabase::openOrWait(const std::string& path)
{
    try {
        openChecked(path);
        // The snapshot only stood in for the file, and reads use db_ from here on.
        snapshot_.reset();
        return true;
    } catch (const platform::SqliteError& e) {
        if (e.isBusy())
            return false;
        if (e.isDiskFailure() && exists(path)) {
            // The scores and settings the player has are still there to be read. A
            // file the failed opening has only just made holds none: that store is
            // one in memory, as on a full disk without a store.
            if (!snapshot_) {
                try {
                    // Held in a local until the probe has shown that the table can be read.
                    // snapshot_ being set also marks the failure as reported, so later tries by
                    // the store's thread neither print it again nor take another snapshot.
                    auto snapshot = platform::SqliteDatabase::snapshot(path);
                    platform::SqliteStatement probe(*snapshot, "SELECT key, name, kind, data FROM entries LIMIT 0");
                    snapshot_ = std::move(snapshot);
                    std::fprintf(stderr,
                                 "sprongle: %s; the settings store is read but not written for now, and what the "
                                 "game saves is kept until it can be\n",
                                 e.what());
                    // Kept for finish, which gives this as the reason if the queue can never be
                    // written.
                    waitingFor_ = e.what();
                } catch (const platform::SqliteError&) {
                    openInMemory(e.what());
                    return true;
                }
            }
            return false;
        }
        // Only a damaged file may be moved aside; after other errors it stays where it is,
        // untouched, for a later run.
        if (!e.isDamage()) {
            openInMemory(e.what());
            return true;
        }
        const std::string kept = moveAside(path);
        if (kept.empty()) {
            openInMemory(std::string(e.what()) + ", and it cannot be moved aside: " + std::strerror(errno));
            return true;
        }
        std::fprintf(stderr, "sprongle: %s; the damaged store is kept as %s and a fresh one started\n", e.what(),
                     kept.c_str());
    }
    try {
        openChecked(path);
    } catch (const platform::SqliteError& e) {
        // Another program may have made and locked a new file at the same path in the meantime, so
        // this one is waited for like the first.
        if (e.isBusy())
            return false;
        openInMemory(e.what());
    }
    return true;
}

// Throws SqliteError on failure and changes db_ and path_ only at the very end. Until then the
// connection belongs to the local pointer, so a failed opening has closed the file again before
// openOrWait moves it aside.
void UserDatabase::openChecked(const std::string& path)
{
    // Nothing waits, not even the opening: a file another program holds is opened
    // later by the store's own thread (see the class comment).
    auto db = std::make_unique<platform::SqliteDatabase>(path, 0);
    // Checked before the schema is run, so that a file found damaged is not written to first.
    db->checkIntegrity();
    db->execute(kSchema);
    // LIMIT 0 reads no rows; preparing the statement is enough to show that the table has these
    // four columns. The error is turned into one of damage so that openOrWait moves the foreign
    // file aside and starts a fresh one.
    try {
        // A table of that name from something else would fail every later statement.
        platform::SqliteStatement probe(*db, "SELECT key, name, kind, data FROM entries LIMIT 0");
    } catch (const platform::SqliteError& e) {
        throw platform::SqliteError::damaged(path + " is not a settings store of this game: " + e.what());
    }
    db_ = std::move(db);
    path_ = path;
}

void UserDatabase::openInMemory(const std::string& why)
{
    std::fprintf(stderr, "sprongle: %s; settings and high scores are kept for this run only\n", why.c_str());
    db_ = std::make_unique<platform::SqliteDatabase>(":memory:");
    db_->execute(kSchema);
    path_.clear();
}

// Callers hold the mutex, which guards warned_. Only the first failure in the life of this object
// is printed.
void UserDatabase::warnOnce(const platform::SqliteError& error)
{
    if (warned_)
        return;
    warned_ = true;
    std::fprintf(stderr, "sprongle: the settings store failed (%s); a setting or score may not be saved\n",
                 error.what());
}

// The two optionals answer different questions. An empty outer one means no kept write concerns
// this value and the store must be asked; a filled outer one with an empty inner one means a kept
// write removes the value, so the store must not be asked.
std::optional<std::optional<UserDatabase::Stored>> UserDatabase::findKept(const std::string& key,
                                                                         const std::string& name) const
{
    // Newest first, because the last write decides: with Volume = 5 kept and then the removal of
    // its key, the removal is met first and the value reads as absent. Removing "Game" also covers
    // "Game\Scores", but not "Games", since the backslash is part of the prefix compared.
    for (auto write = kept_.rbegin(); write != kept_.rend(); ++write) {
        const bool here = sameFolded(write->key, key);
        if ((write->effect == Write::Sets || write->effect == Write::Removes) && here && sameFolded(write->name, name))
            return write->leaves;
        if (write->effect == Write::RemovesKey && (here || startsWithFolded(key, write->key + "\\")))
            return std::optional<Stored>();
    }
    return std::nullopt;
}

// Absent, unreadable and of a kind that does not match the stored type all give an empty result.
// The typed getters then check that the kind is the one they were asked for.
std::optional<UserDatabase::Stored> UserDatabase::find(const std::string& key, const std::string& name)
{
    std::lock_guard lock(mutex_);
    // Inside a transaction the kept writes are the ones being stored, in order.
    if (batchDepth_ == 0)
        if (const auto kept = findKept(key, name))
            return *kept;
    // Not open yet: what it holds is read again once it is (whenOpened).
    if (!db_ && !snapshot_)
        return std::nullopt;
    try {
        static const char* const kRead = "SELECT kind, data FROM entries WHERE key = ?1 AND name = ?2";
        // A statement belongs to its connection. The one on the snapshot is made anew for each
        // read because the snapshot goes away once the file opens, while the one on db_ is kept in
        // read_ for reuse.
        std::unique_ptr<platform::SqliteStatement> once;
        if (!db_)
            once = std::make_unique<platform::SqliteStatement>(*snapshot_, kRead);
        else if (!read_)
            read_ = std::make_unique<platform::SqliteStatement>(*db_, kRead);
        platform::SqliteStatement* read = db_ ? read_.get() : once.get();
        // An earlier call may have left the statement unfinished, by finding no row or by
        // throwing, so it is reset before the new values are bound.
        read->reset();
        read->bind(1, key).bind(2, name);
        if (!read->step())
            return std::nullopt;
        const std::int64_t kind = read->integer(0);
        std::optional<Stored> found;
        if (kind == Integer && read->isInteger(1))
            found = Stored{Integer, read->integer(1)};
        else if (kind == Text && read->isText(1))
            found = Stored{Text, read->text(1)};
        else if (kind == Binary && read->isBlob(1))
            found = Stored{Binary, read->blob(1)};
        // A statement left standing on its row would keep SQLite's read transaction open, and with
        // it an old view of the file.
        read->reset();
        return found;
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
        return std::nullopt;
    }
}

std::optional<std::int64_t> UserDatabase::getInteger(const std::string& key, const std::string& name)
{
    const auto found = find(key, name);
    return found && found->kind == Integer ? std::optional(std::get<std::int64_t>(found->value)) : std::nullopt;
}

std::optional<std::string> UserDatabase::getText(const std::string& key, const std::string& name)
{
    auto found = find(key, name);
    return found && found->kind == Text ? std::optional(std::get<std::string>(std::move(found->value))) : std::nullopt;
}

std::optional<std::vector<unsigned char>> UserDatabase::getBinary(const std::string& key, const std::string& name)
{
    auto found = find(key, name);
    return found && found->kind == Binary ? std::optional(std::get<std::vector<unsigned char>>(std::move(found->value)))
                                          : std::nullopt;
}

void UserDatabase::put(const std::string& key, const std::string& name, Stored stored)
{
    Write write;
    write.what = settings::inWords(name);
    write.effect = Write::Sets;
    write.key = key;
    write.name = name;
    // Copied here because the closure below takes the original by move. This copy is what findKept
    // answers with while the write is waiting.
    write.leaves = stored;
    // May run much later and on the store's thread, so it owns its key, name and value. The
    // statement is prepared inside it because db_ may not exist yet when put is called.
    write.apply = [this, key, name, stored = std::move(stored)] {
        if (!upsert_)
            upsert_ = std::make_unique<platform::SqliteStatement>(
                *db_, "INSERT INTO entries(key, name, kind, data) VALUES(?1, ?2, ?3, ?4)"
                      " ON CONFLICT(key, name) DO UPDATE SET kind = excluded.kind, data = excluded.data");
        // A run that threw, for example on a busy store, leaves the statement unfinished; the
        // reset makes the next try start afresh.
        upsert_->reset();
        upsert_->bind(1, key).bind(2, name).bind(3, static_cast<std::int64_t>(stored.kind));
        if (const auto* number = std::get_if<std::int64_t>(&stored.value))
            upsert_->bind(4, *number);
        else if (const auto* text = std::get_if<std::string>(&stored.value))
            upsert_->bind(4, *text);
        else {
            const auto& bytes = std::get<std::vector<unsigned char>>(stored.value);
            upsert_->bindBlob(4, bytes.data(), bytes.size());
        }
        upsert_->run();
        upsert_->reset();
    };
    submit(std::move(write));
}

void UserDatabase::setInteger(const std::string& key, const std::string& name, std::int64_t value)
{
    put(key, name, Stored{Integer, value});
}

void UserDatabase::setText(const std::string& key, const std::string& name, const std::string& value)
{
    put(key, name, Stored{Text, value});
}

void UserDatabase::setBinary(const std::string& key, const std::string& name, const unsigned char* data,
                             std::size_t size)
{
    // Copies the bytes, so the caller's buffer need not outlive the call even if the write has to
    // wait.
    put(key, name, Stored{Binary, std::vector<unsigned char>(data, data + size)});
}

bool UserDatabase::removeValue(const std::string& key, const std::string& name)
{
    // Held over both the lookup and the removal, so that no other thread can change the value in
    // between and make the answer wrong.
    std::lock_guard lock(mutex_);
    const bool there = find(key, name).has_value();
    Write write;
    write.what = "the removal of " + settings::inWords(name);
    write.effect = Write::Removes;
    write.key = key;
    write.name = name;
    // Submitted even when find saw nothing: before the file is open, only the kept writes can be
    // consulted and the file may still hold the value.
    write.apply = [this, key, name] {
        platform::SqliteStatement erase(*db_, "DELETE FROM entries WHERE key = ?1 AND name = ?2");
        erase.bind(1, key).bind(2, name).run();
    };
    submit(std::move(write));
    return there;
}

void UserDatabase::removeKey(const std::string& key)
{
    Write write;
    // Takes the last part of the key: "Game\Scores" gives "Scores". Without a backslash rfind
    // gives npos, and adding 1 wraps to 0, which leaves the whole key.
    write.what = "the removal of the settings kept under " + key.substr(key.rfind('\\') + 1);
    write.effect = Write::RemovesKey;
    write.key = key;
    write.apply = [this, key] {
        const std::string below = key + "\\";
        // The matching keys are collected first, so that no rows are deleted under a running scan.
        // They are compared in C++ because a LIKE pattern would read % and _ in a key as
        // wildcards.
        std::vector<std::string> doomed;
        platform::SqliteStatement keys(*db_, "SELECT DISTINCT key FROM entries");
        while (keys.step()) {
            const std::string found = keys.text(0);
            if (sameFolded(found, key) || startsWithFolded(found, below))
                doomed.push_back(found);
        }
        for (const std::string& each : doomed) {
            platform::SqliteStatement erase(*db_, "DELETE FROM entries WHERE key = ?1");
            erase.bind(1, each).run();
        }
    };
    submit(std::move(write));
}

// Gives the names one level below the key, however deep the stored keys go. An empty list can also
// mean that nothing can be read yet or that reading failed.
std::vector<std::string> UserDatabase::subKeys(const std::string& key)
{
    std::lock_guard lock(mutex_);
    const std::string below = key + "\\";
    std::vector<std::string> names;
    platform::SqliteDatabase* from = db_ ? db_.get() : snapshot_.get();
    if (!from)
        return names;
    try {
        platform::SqliteStatement keys(*from, "SELECT DISTINCT key FROM entries ORDER BY key");
        while (keys.step()) {
            const std::string found = keys.text(0);
            if (found.size() <= below.size() || !startsWithFolded(found, below))
                continue;
            // For "Game" the prefix "Game\" has 5 characters; in "Game\Scores\Easy" the next
            // backslash is at 11, so 6 characters are taken: "Scores". Without a further backslash
            // the count is huge and substr stops at the end of the text.
            const std::string child = found.substr(below.size(), found.find('\\', below.size()) - below.size());
            // Several stored keys can share a child: "Game\Scores" and "Game\scores\Easy" give one
            // name, in the spelling met first.
            bool known = false;
            for (const std::string& name : names)
                known = known || sameFolded(name, child);
            if (!known)
                names.push_back(child);
        }
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
        // A list cut short by an error would look complete, so none is given.
        names.clear();
    }
    return names;
}

namespace {

// The values of `key` whose names begin with `prefix`, read on `db` as it stands.
UserDatabase::NamedData readNamed(platform::SqliteDatabase& db, const std::string& key, const std::string& prefix)
{
    UserDatabase::NamedData found;
    platform::SqliteStatement read(db, "SELECT name, kind, data FROM entries WHERE key = ?1 ORDER BY name");
    read.bind(1, key);
    while (read.step()) {
        const std::string name = read.text(0);
        if (!startsWithFolded(name, prefix))
            continue;
        // A value that is no blob is listed with empty bytes instead of being skipped, so that
        // takeValues and removeValues, which delete by this list, miss no name in the group.
        found.emplace_back(name, read.isBlob(2) ? read.blob(2) : std::vector<unsigned char>());
    }
    return found;
}

} // namespace

UserDatabase::NamedData UserDatabase::valuesNamed(const std::string& key, const std::string& prefix)
{
    std::lock_guard lock(mutex_);
    platform::SqliteDatabase* from = db_ ? db_.get() : snapshot_.get();
    if (!from)
        return {};
    try {
        return readNamed(*from, key, prefix);
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
        return {};
    }
}

// Never queued: the caller needs the values now, so a busy store gives an empty result and leaves
// the group in place.
UserDatabase::NamedData UserDatabase::takeValues(const std::string& key, const std::string& prefix)
{
    std::lock_guard lock(mutex_);
    // Kept writes may still change this group, so nothing is taken until they have all been
    // stored.
    if (!db_ || !kept_.empty())
        return {};
    try {
        platform::SqliteTransaction transaction(*db_);
        NamedData found = readNamed(*db_, key, prefix);
        int removed = 0;
        for (const auto& entry : found) {
            platform::SqliteStatement erase(*db_, "DELETE FROM entries WHERE key = ?1 AND name = ?2");
            erase.bind(1, key).bind(2, entry.first).run();
            // A deletion that found its row adds 1, so the sum equals the number of values read
            // only if each of them was removed here.
            removed += db_->changes();
        }
        transaction.commit();
        // What this transaction removed is this program's alone.
        if (removed != static_cast<int>(found.size()))
            return {};
        return found;
    } catch (const platform::SqliteError& e) {
        if (!e.isBusy())
            warnOnce(e);
        return {};
    }
}

void UserDatabase::removeValues(const std::string& key, const std::string& prefix)
{
    Write write;
    write.what = "the removal of the settings " + prefix + "...";
    // The names are read when the closure runs, not when it is submitted, so values stored by
    // writes queued earlier are removed as well. readNamed returns the whole list before the first
    // deletion.
    write.apply = [this, key, prefix] {
        for (const auto& entry : readNamed(*db_, key, prefix)) {
            platform::SqliteStatement erase(*db_, "DELETE FROM entries WHERE key = ?1 AND name = ?2");
            erase.bind(1, key).bind(2, entry.first).run();
        }
    };
    submit(std::move(write));
}

// The callback may run after this call has returned, on the store's thread, and again after a busy
// try. What it captures must therefore live long enough, and repeating it must do no harm. The
// changes it submits run directly in the one transaction.
void UserDatabase::writeTogether(const std::function<void()>& writes, const std::string& what)
{
    Write write;
    write.apply = writes;
    write.what = what;
    submit(std::move(write));
}

void UserDatabase::submit(Write write)
{
    // Held from the look at kept_ until the write is stored or queued, so that writes of two
    // threads cannot overtake each other.
    std::lock_guard lock(mutex_);
    // Inside writeTogether a failure must reach the transaction, which undoes it all.
    if (batchDepth_ > 0) {
        write.apply();
        return;
    }
    // After a kept write, every later one waits its turn, so that the last one wins.
    if (kept_.empty() && tryToStore(write))
        return;
    kept_.push_back(std::move(write));
    // The thread is started by the first write that has to wait, unless openFile has already
    // started it.
    if (!retrier_.joinable())
        retrier_ = std::thread([this] { keepTrying(); });
    wake_.notify_all();
}

// False means the write should be tried again: the store is not open or is busy. True means it is
// done with, which includes a failure of another sort; that is reported and the write dropped, so
// it cannot block those queued behind it.
bool UserDatabase::tryToStore(const Write& write)
{
    std::lock_guard lock(mutex_);
    if (!db_)
        return false;
    try {
        platform::SqliteTransaction transaction(*db_);
        // While this is above 0, submit applies nested changes directly and find passes over the
        // kept writes. It has to come down again on an exception too, or later changes would run
        // outside a transaction.
        ++batchDepth_;
        try {
            write.apply();
        } catch (...) {
            --batchDepth_;
            throw;
        }
        --batchDepth_;
        transaction.commit();
    } catch (const platform::SqliteError& e) {
        if (e.isBusy())
            return false;
        warnOnce(e);
    }
    return true;
}

// Body of the store's thread. The mutex is held except while waiting and during the reread, and
// each time it is regained the loop starts from the top and looks at everything again. A wake-up
// without cause is therefore harmless.
void UserDatabase::keepTrying()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!db_ && openOrWait(path_))
            openedLate_ = true;
        // Stops at the first write that is still busy and leaves it at the front, which preserves
        // the order.
        while (!kept_.empty() && tryToStore(kept_.front()))
            kept_.pop_front();
        // Checked after the tries above, so even with the time already up the queue gets one more
        // attempt once finish has been called.
        if (finishing_ && (kept_.empty() || std::chrono::steady_clock::now() >= giveUpAt()))
            return;
        // Waits for the queue to empty, so that the tables are read again with the kept changes in
        // them. The flag is cleared first, so each late opening leads to one reread.
        if (openedLate_ && kept_.empty() && reread_) {
            openedLate_ = false;
            // Outside the lock: the reads take it, and whoever they fill in may hold
            // locks of its own that the game's threads take before calling the store.
            const std::function<void()> reread = reread_;
            // The callback was copied above because whenOpened may replace reread_ while the lock
            // is free.
            lock.unlock();
            reread();
            lock.lock();
            continue;
        }
        // Never waiting inside SQLite, the lock is free for the game's reads between tries.
        if (kept_.empty() && db_)
            wake_.wait(lock);
        else
            wake_.wait_for(lock, std::chrono::milliseconds(kRetryMs));
    }
}

// May be called after the store has already opened late: openedLate_ stays set until there is a
// callback, and the wake-up makes the thread look again.
void UserDatabase::whenOpened(std::function<void()> reread)
{
    {
        std::lock_guard lock(mutex_);
        reread_ = std::move(reread);
    }
    wake_.notify_all();
}

// The earlier of two limits: the one set by finish, and a wait counted from the arrival of a
// signal. The second may already be past, in which case the thread gives up after its next try.
std::chrono::steady_clock::time_point UserDatabase::giveUpAt() const
{
    const auto signalled = platform::SessionSignals::received();
    return signalled ? std::min(giveUpAt_, *signalled + std::chrono::milliseconds(kSignalWaitMs)) : giveUpAt_;
}

// A second call finds no thread to join and an emptied queue, and returns without reporting
// anything twice.
void UserDatabase::finish()
{
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
        giveUpAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinalWaitMs);
    }
    wake_.notify_all();
    // Once the thread has ended, it can no longer touch the queue, which is read below without the
    // lock.
    if (retrier_.joinable())
        retrier_.join();
    if (kept_.empty())
        return;
    // A setting written again and again is one thing lost.
    std::string lost;
    // insert tells whether the text is new, so each one is listed once, in the order of its first
    // write.
    std::set<std::string> listed;
    for (const Write& write : kept_)
        if (listed.insert(write.what).second)
            lost += "\n- " + write.what;
    const std::string why = waitingFor_.empty() ? "Another program kept the settings store " + path_ + " locked"
                                                : "The settings store could not be written (" + waitingFor_ + ")";
    const std::string said = why + ", so these were not saved:" + lost;
    if (platform::SessionSignals::received())
        std::fprintf(stderr, "sprongle: %s\n", said.c_str());
    else
        platform::MessageBox::show("Sprongle", said);
    kept_.clear();
}

// Lets several reads see one state of the store, even if another program writes in between. The
// mutex is held throughout, so no other thread of the game can write meanwhile. If the transaction
// cannot be begun, the reads still run, only without the common view.
void UserDatabase::readTogether(const std::function<void()>& reads)
{
    std::lock_guard lock(mutex_);
    if (!db_) {
        reads();
        return;
    }
    // A read-only transaction: it takes no lock another program's writer could hold.
    bool inTransaction = false;
    // Inside a batch a transaction is already open, and SQLite does not allow a second BEGIN
    // within it.
    if (batchDepth_ == 0) {
        try {
            db_->execute("BEGIN DEFERRED");
            inTransaction = true;
        } catch (const platform::SqliteError& e) {
            warnOnce(e);
        }
    }
    // A destructor ends the transaction even when a read throws. It catches the error of COMMIT
    // itself, because an exception leaving a destructor would end the program.
    struct End {
        platform::SqliteDatabase& db;
        bool open;
        ~End()
        {
            if (open) {
                try {
                    db.execute("COMMIT");
                } catch (const platform::SqliteError&) {
                    // Nothing was written; ending the view cannot lose anything.
                }
            }
        }
    } end{*db_, inTransaction};
    reads();
}
