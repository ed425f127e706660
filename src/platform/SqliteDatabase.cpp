#include "platform/SqliteDatabase.h"

#include "platform/SqliteError.h"

#include <sqlite3.h>

namespace platform {

SqliteDatabase::SqliteDatabase(const std::string& path) : path_(path)
{
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc & 0xff, "cannot open " + path + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (path != ":memory:") {
            execute("PRAGMA journal_mode=WAL");
            execute("PRAGMA synchronous=NORMAL");
        }
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(db_);
}

void SqliteDatabase::execute(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError(rc & 0xff, path_ + ": " + text);
    }
}

void SqliteDatabase::checkIntegrity()
{
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "cannot check the file");
    rc = sqlite3_step(check);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string result = rc == SQLITE_ROW && verdict != nullptr ? verdict : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw SqliteError(rc & 0xff, path_ + ": cannot check the file: " + sqlite3_errstr(rc));
    if (rc == SQLITE_ROW && result != "ok")
        throw SqliteError::damaged(path_ + " is damaged: " + result);
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(db_);
}

void SqliteDatabase::fail(int code, const char* what) const
{
    throw SqliteError(code & 0xff, path_ + ": " + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace platform
