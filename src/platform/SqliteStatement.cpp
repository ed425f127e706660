/*
 * Wraps one prepared statement from compiling to finalizing. Values are bound, step() moves from
 * row to row, the column readers look at the current row, and reset() starts the round again;
 * binding after a step without a reset is refused by SQLite. Errors are thrown through the
 * database's fail(), so the database must outlive the statement.
 */
#include "platform/SqliteStatement.h"

#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <limits>

namespace platform {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db)
{
    const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc, "cannot prepare a statement");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(statement_, index, value);
    if (rc != SQLITE_OK)
        db_.fail(rc, "cannot bind a value");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& text)
{
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        db_.fail(SQLITE_TOOBIG, "text too long");
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may go at once. The
    // explicit length keeps zero bytes inside the text.
    const int rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        db_.fail(rc, "cannot bind a text");
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, std::size_t size)
{
    // SQLite reads a null pointer as SQL NULL, even for zero bytes: keep empty blobs blobs.
    static const unsigned char empty = 0;
    const int rc = sqlite3_bind_blob64(statement_, index, size != 0 ? data : &empty, size, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        db_.fail(rc, "cannot bind a binary value");
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail() does not return, so no result is needed after it.
    db_.fail(rc, "statement failed");
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    // The result of the last step was already seen (and thrown) by step().
    sqlite3_reset(statement_);
    // A reset alone keeps the old values; once cleared, a parameter reads as NULL until it is
    // bound again.
    sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isInteger(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

bool SqliteStatement::isText(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_TEXT;
}

bool SqliteStatement::isBlob(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_BLOB;
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const
{
    // The text is fetched before its size, since fetching may convert the value and the byte count
    // must be that of the converted form. NULL comes back as an empty string; ask isText()
    // beforehand to tell the two apart.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::vector<unsigned char> SqliteStatement::blob(int column) const
{
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty; isBlob() tells them apart.
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
}

}  // namespace platform
