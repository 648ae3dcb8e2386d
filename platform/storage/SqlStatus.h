#pragma once
// The outcome of a SQLite call: its result code and, on failure, SQLite's
// own message (for example "no such table: Fonts").

#include <string>

namespace storage {

struct SqlStatus {
    int code = 0;  // SQLITE_OK
    std::string message;

    bool ok() const { return code == 0; }
    explicit operator bool() const { return ok(); }
};

}  // namespace storage
