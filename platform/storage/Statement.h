#pragma once
// A prepared statement, finalised when destroyed. It keeps its connection
// open while it lives. Parameter and column indexes are as in SQLite:
// parameters from 1, columns from 0.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SqlStatus.h"

struct sqlite3_stmt;

namespace storage {

class Database;

class Statement {
public:
    enum class Step { Row, Done, Error };

    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SqlStatus bindInt(int index, int value);
    SqlStatus bindInt64(int index, int64_t value);
    SqlStatus bindDouble(int index, double value);
    SqlStatus bindText(int index, std::string_view text);   // copied
    SqlStatus bindBlob(int index, std::string_view bytes);  // copied; an empty blob is not NULL
    SqlStatus bindBlob(int index, const std::vector<uint8_t>& bytes);
    SqlStatus bindNull(int index);
    int parameterCount() const;

    // The next row, the end, or an error (see lastStatus()).
    Step step();
    // Steps until the end; fails on an error. Rows are skipped.
    SqlStatus run();
    const SqlStatus& lastStatus() const { return last_; }
    // Back to before the first step, keeping the bindings.
    void reset();
    void clearBindings();

    // Columns of the current row.
    int columnCount() const;
    std::string columnName(int column) const;
    bool isNull(int column) const;
    int columnInt(int column) const;
    int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;           // "" for NULL
    std::vector<uint8_t> columnBlob(int column) const;  // empty for NULL

private:
    friend class Database;
    Statement(std::shared_ptr<Database> db, sqlite3_stmt* stmt) : db_(std::move(db)), stmt_(stmt) {}
    SqlStatus bound(int code);

    std::shared_ptr<Database> db_;
    sqlite3_stmt* stmt_;
    SqlStatus last_;
};

}  // namespace storage
