#include "store/UserDatabase.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteTransaction.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

bool startsWithFolded(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    return true;
}

bool sameFolded(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && startsWithFolded(a, b);
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// mkdir -p, with folders the game creates kept private to the user.
bool makeDirectories(const std::string& directory, std::string& error)
{
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + prefix + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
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

UserDatabase::~UserDatabase() = default;

void UserDatabase::openFile(const std::string& directory)
{
    std::string error;
    if (!makeDirectories(directory, error))
        return openInMemory(error);
    const std::string path = directory + "/" + kFileName;
    try {
        return openChecked(path);
    } catch (const platform::SqliteError& e) {
        if (!e.isDamage())
            return openInMemory(e.what());
        const std::string kept = moveAside(path);
        if (kept.empty())
            return openInMemory(std::string(e.what()) + ", and it cannot be moved aside: " + std::strerror(errno));
        std::fprintf(stderr, "sprongle: %s; the damaged store is kept as %s and a fresh one started\n", e.what(),
                     kept.c_str());
    }
    try {
        openChecked(path);
    } catch (const platform::SqliteError& e) {
        openInMemory(e.what());
    }
}

void UserDatabase::openChecked(const std::string& path)
{
    auto db = std::make_unique<platform::SqliteDatabase>(path);
    db->checkIntegrity();
    db->execute(kSchema);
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

void UserDatabase::warnOnce(const platform::SqliteError& error)
{
    if (warned_)
        return;
    warned_ = true;
    std::fprintf(stderr, "sprongle: the settings store failed (%s); a setting or score may not be saved\n",
                 error.what());
}

void UserDatabase::find(const std::string& key, const std::string& name, Kind kind,
                        const std::function<void(const platform::SqliteStatement&)>& take)
{
    std::lock_guard lock(mutex_);
    try {
        platform::SqliteStatement read(*db_, "SELECT data FROM entries WHERE key = ?1 AND name = ?2 AND kind = ?3");
        read.bind(1, key).bind(2, name).bind(3, static_cast<std::int64_t>(kind));
        if (read.step())
            take(read);
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
    }
}

std::optional<std::int64_t> UserDatabase::getInteger(const std::string& key, const std::string& name)
{
    std::optional<std::int64_t> value;
    find(key, name, Integer, [&](const platform::SqliteStatement& row) {
        if (row.isInteger(0))
            value = row.integer(0);
    });
    return value;
}

std::optional<std::string> UserDatabase::getText(const std::string& key, const std::string& name)
{
    std::optional<std::string> value;
    find(key, name, Text, [&](const platform::SqliteStatement& row) {
        if (row.isText(0))
            value = row.text(0);
    });
    return value;
}

std::optional<std::vector<unsigned char>> UserDatabase::getBinary(const std::string& key, const std::string& name)
{
    std::optional<std::vector<unsigned char>> value;
    find(key, name, Binary, [&](const platform::SqliteStatement& row) {
        if (row.isBlob(0))
            value = row.blob(0);
    });
    return value;
}

void UserDatabase::write(const std::function<void()>& change)
{
    std::lock_guard lock(mutex_);
    // Inside writeTogether a failure must reach the transaction, which undoes it all.
    if (batchDepth_ > 0) {
        change();
        return;
    }
    try {
        change();
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
    }
}

void UserDatabase::put(const std::string& key, const std::string& name, Kind kind,
                       const std::function<void(platform::SqliteStatement&)>& bindData)
{
    write([&] {
        platform::SqliteStatement upsert(*db_,
                                         "INSERT INTO entries(key, name, kind, data) VALUES(?1, ?2, ?3, ?4)"
                                         " ON CONFLICT(key, name) DO UPDATE SET kind = excluded.kind, data = excluded.data");
        upsert.bind(1, key).bind(2, name).bind(3, static_cast<std::int64_t>(kind));
        bindData(upsert);
        upsert.run();
    });
}

void UserDatabase::setInteger(const std::string& key, const std::string& name, std::int64_t value)
{
    put(key, name, Integer, [&](platform::SqliteStatement& s) { s.bind(4, value); });
}

void UserDatabase::setText(const std::string& key, const std::string& name, const std::string& value)
{
    put(key, name, Text, [&](platform::SqliteStatement& s) { s.bind(4, value); });
}

void UserDatabase::setBinary(const std::string& key, const std::string& name, const unsigned char* data,
                             std::size_t size)
{
    put(key, name, Binary, [&](platform::SqliteStatement& s) { s.bindBlob(4, data, size); });
}

bool UserDatabase::removeValue(const std::string& key, const std::string& name)
{
    bool removed = false;
    write([&] {
        platform::SqliteStatement erase(*db_, "DELETE FROM entries WHERE key = ?1 AND name = ?2");
        erase.bind(1, key).bind(2, name).run();
        removed = db_->changes() > 0;
    });
    return removed;
}

void UserDatabase::removeKey(const std::string& key)
{
    const std::string below = key + "\\";
    writeTogether([&] {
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
    });
}

std::vector<std::string> UserDatabase::subKeys(const std::string& key)
{
    std::lock_guard lock(mutex_);
    const std::string below = key + "\\";
    std::vector<std::string> names;
    try {
        platform::SqliteStatement keys(*db_, "SELECT DISTINCT key FROM entries ORDER BY key");
        while (keys.step()) {
            const std::string found = keys.text(0);
            if (found.size() <= below.size() || !startsWithFolded(found, below))
                continue;
            const std::string child = found.substr(below.size(), found.find('\\', below.size()) - below.size());
            bool known = false;
            for (const std::string& name : names)
                known = known || sameFolded(name, child);
            if (!known)
                names.push_back(child);
        }
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
        names.clear();
    }
    return names;
}

void UserDatabase::writeTogether(const std::function<void()>& writes)
{
    std::lock_guard lock(mutex_);
    if (batchDepth_ > 0) {
        writes();
        return;
    }
    try {
        platform::SqliteTransaction transaction(*db_);
        ++batchDepth_;
        try {
            writes();
        } catch (...) {
            --batchDepth_;
            throw;
        }
        --batchDepth_;
        transaction.commit();
    } catch (const platform::SqliteError& e) {
        warnOnce(e);
    }
}
