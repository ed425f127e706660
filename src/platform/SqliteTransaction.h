#pragma once

namespace platform {

class SqliteDatabase;

// A write transaction, taken at once (BEGIN IMMEDIATE) so that another process's
// writer makes us wait for the busy timeout instead of failing half-way. Rolled
// back unless commit() is reached, so an error leaves nothing half-written.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteDatabase& db_;
    bool open_;
};

}  // namespace platform
