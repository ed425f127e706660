#include "platform/SqliteTransaction.h"

#include "platform/SqliteDatabase.h"

namespace platform {

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db), open_(false)
{
    db_.execute("BEGIN IMMEDIATE");
    open_ = true;
}

SqliteTransaction::~SqliteTransaction()
{
    if (open_) {
        try {
            db_.execute("ROLLBACK");
        } catch (...) {
            // A failed commit may already have ended the transaction; nothing is left to undo.
        }
    }
}

void SqliteTransaction::commit()
{
    db_.execute("COMMIT");
    open_ = false;
}

}  // namespace platform
