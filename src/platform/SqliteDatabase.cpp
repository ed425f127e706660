/*
 * Opens a SQLite file either for writing or as a read-only snapshot, and runs SQL without
 * parameters on it. Both constructors go through open(), which leaves no handle behind when it
 * fails. execute() and checkIntegrity() repeat their work through retryWhileBusy(), and failures
 * leave as a SqliteError that carries the primary result code and names the path.
 */
#include "platform/SqliteDatabase.h"

#include "platform/SqliteError.h"

#include <sqlite3.h>

#include <chrono>

namespace platform {

namespace {

// Two copies of the game opening a new store at the same moment can meet in a lock
// upgrade, which SQLite refuses at once rather than wait for; the refused statement
// did nothing, so it is run again until the busy timeout has passed.
template <class Attempt>
int retryWhileBusy(int timeoutMs, Attempt attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int rc = attempt();
        // The low byte is the primary code: an extended busy code such as 517 gives 5,
        // SQLITE_BUSY. The deadline is tested after the attempt, so a timeout of 0 still tries
        // once.
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
            return rc;
        sqlite3_sleep(5);
    }
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, int busyTimeoutMs) : path_(path), busyTimeoutMs_(busyTimeoutMs)
{
    open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "cannot open ");
    try {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
        if (path != ":memory:") {
            try {
                execute("PRAGMA journal_mode=WAL");
            } catch (const SqliteError& e) {
                // A busy file just keeps its present journal mode; other errors go to the outer
                // handler, which closes the connection.
                if (!e.isBusy())
                    throw;
            }
            execute("PRAGMA synchronous=NORMAL");
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle has to
        // be closed here.
        sqlite3_close(db_);
        throw;
    }
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::snapshot(const std::string& path)
{
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(path, Snapshot{}));
}

SqliteDatabase::SqliteDatabase(const std::string& path, Snapshot) : path_(path), busyTimeoutMs_(0)
{
    // In a URI the path's own '%', '?' and '#' would be read as syntax.
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            // High half of the byte, then the low half: '?' is 0x3F and becomes %3F.
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[c & 15];
        } else
            uri += c;
    }
    uri += "?mode=ro&immutable=1";
    open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "cannot read ");
}

void SqliteDatabase::open(const std::string& name, int flags, const char* failure)
{
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error text and must be
        // closed; the text is copied first because closing frees it.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc & 0xff, failure + path_ + ": " + message);
    }
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(db_);
}

void SqliteDatabase::execute(const char* sql)
{
    std::string text;
    const int rc = retryWhileBusy(busyTimeoutMs_, [&] {
        char* message = nullptr;
        const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        text = message != nullptr ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        return result;
    });
    if (rc != SQLITE_OK)
        throw SqliteError(rc & 0xff, path_ + ": " + text);
}

void SqliteDatabase::checkIntegrity()
{
    std::string result;
    const int rc = retryWhileBusy(busyTimeoutMs_, [&] {
        sqlite3_stmt* check = nullptr;
        int step = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (step == SQLITE_OK)
            step = sqlite3_step(check);
        const auto* verdict = step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
        // Copied before the finalize, which frees the column's text. Just the first row is read:
        // it is "ok" or the first problem found.
        result = verdict != nullptr ? verdict : "";
        sqlite3_finalize(check);
        return step;
    });
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw SqliteError(rc & 0xff, path_ + ": cannot check the file: " + sqlite3_errstr(rc));
    if (rc == SQLITE_ROW && result != "ok")
        throw SqliteError::damaged(path_ + " is damaged: " + result);
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(db_);
}

// The text is that of the connection's latest failed call, so call this before anything else uses
// the connection.
void SqliteDatabase::fail(int code, const char* what) const
{
    throw SqliteError(code & 0xff, path_ + ": " + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace platform
