#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace platform {

// One open SQLite connection. Failures throw SqliteError.
class SqliteDatabase {
public:
    // How long a statement waits for another process's lock before it fails, unless
    // the connection is opened with another time (0: it fails at once, as busy).
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (creating) the file; ":memory:" gives a private database in memory.
    // File databases are put in write-ahead-log mode with synchronous=NORMAL, so
    // each commit survives a crash or kill of the program; while another program's
    // lock keeps the mode from changing, the file keeps its own mode for this
    // connection (its commits are as safe, only readers wait for writers). The
    // busy timeout applies from the first statement on.
    explicit SqliteDatabase(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
    // The file as it stands, read-only, taking no lock and not looking at a
    // write-ahead log: what a full disk keeps from being opened for writing can still
    // be read, as far as it was written back into the file (a closed store is whole).
    static std::unique_ptr<SqliteDatabase> snapshot(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements that take no parameters (schema, pragmas, BEGIN/COMMIT).
    void execute(const char* sql);

    // Throws a damage SqliteError when SQLite's quick check finds the file damaged.
    void checkIntegrity();

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;


    // Throws SqliteError with the connection's current error text.
    [[noreturn]] void fail(int code, const char* what) const;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

private:
    struct Snapshot {};
    SqliteDatabase(const std::string& path, Snapshot);
    // sqlite3_open_v2 of `name` (the path, or a URI of it); throws "failure path: why".
    void open(const std::string& name, int flags, const char* failure);

    sqlite3* db_ = nullptr;
    std::string path_;
    int busyTimeoutMs_ = kBusyTimeoutMs;
};

}  // namespace platform
