/*
 * Sorts SQLite result codes into the kinds callers act on. The tests compare primary codes, so an
 * extended code must be masked with 0xff before it is stored.
 */
#include "platform/SqliteError.h"

#include <sqlite3.h>

namespace platform {

SqliteError SqliteError::damaged(const std::string& message)
{
    return SqliteError(SQLITE_CORRUPT, message);
}

bool SqliteError::isDamage() const
{
    return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB;
}

bool SqliteError::isBusy() const
{
    return code_ == SQLITE_BUSY || code_ == SQLITE_LOCKED;
}

bool SqliteError::isDiskFailure() const
{
    return code_ == SQLITE_FULL || code_ == SQLITE_IOERR;
}

}  // namespace platform
