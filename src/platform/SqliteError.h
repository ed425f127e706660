#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failed SQLite call: the message names the database file and SQLite's text.
// isDamage() tells a damaged file from a busy or unwritable one, for callers that
// set a damaged file aside.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // For a file that opens but does not hold what it should.
    static SqliteError damaged(const std::string& message);

    // SQLite's primary result code.
    int code() const { return code_; }
    bool isDamage() const;
    // Another connection holds the lock that was needed; trying again later may work.
    bool isBusy() const;
    // The disk would not take or give what was needed (full, or failing); trying again
    // later may work.
    bool isDiskFailure() const;

private:
    int code_;
};

}  // namespace platform
