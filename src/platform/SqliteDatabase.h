#pragma once

#include <string>

struct sqlite3;

namespace platform {

// One open SQLite connection. Failures throw SqliteError.
class SqliteDatabase {
public:
    // How long a statement waits for another process's lock before it fails, until
    // setBusyTimeout says otherwise.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (creating) the file; ":memory:" gives a private database in memory.
    // File databases are put in write-ahead-log mode with synchronous=NORMAL, so
    // each commit survives a crash or kill of the program.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements that take no parameters (schema, pragmas, BEGIN/COMMIT).
    void execute(const char* sql);

    // Throws a damage SqliteError when SQLite's quick check finds the file damaged.
    void checkIntegrity();

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    // 0: a statement that meets another process's lock fails at once (as busy).
    void setBusyTimeout(int ms);

    // Throws SqliteError with the connection's current error text.
    [[noreturn]] void fail(int code, const char* what) const;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    int busyTimeoutMs_ = kBusyTimeoutMs;
};

}  // namespace platform
