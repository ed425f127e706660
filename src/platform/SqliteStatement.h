#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace platform {

class SqliteDatabase;

// One prepared statement. Values only ever enter through bind(), never by
// pasting them into the SQL text. Failures throw SqliteError.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL text (?1, ?2...).
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, const std::string& text);
    SqliteStatement& bindBlob(int index, const void* data, std::size_t size);

    // True while there is a row to read, false when the statement has finished.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Makes the statement ready to be bound and run again; a prepared statement
    // used over and over saves compiling its SQL each time.
    void reset();

    // Columns are numbered from 0.
    bool isInteger(int column) const;
    bool isText(int column) const;
    bool isBlob(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<unsigned char> blob(int column) const;

private:
    SqliteDatabase& db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace platform
