/*
 * Binds values to a prepared statement, steps it and copies column values out. Binding, stepping
 * and reading values hold the connection's lock, and binds and steps leave their outcome in last_.
 * The usual order is bind, step() until Done, then reset() before binding again; the column
 * getters read the row that the latest step() reached.
 */
#include "platform/storage/Statement.h"

#include <sqlite3.h>

#include "platform/storage/Database.h"

namespace storage {

Statement::~Statement() {
    // The body ends, and the guard unlocks, before the member db_ is released, so both the mutex
    // and the connection outlive the finalize.
    auto guard = db_->lock();
    sqlite3_finalize(stmt_);
}

SqlStatus Statement::bound(int code) {
    // The caller must hold the lock: the message belongs to the connection's latest call and
    // another thread could replace it.
    last_ = db_->status(code);
    return last_;
}

SqlStatus Statement::bindInt(int index, int value) {
    auto guard = db_->lock();
    return bound(sqlite3_bind_int(stmt_, index, value));
}

SqlStatus Statement::bindInt64(int index, int64_t value) {
    auto guard = db_->lock();
    return bound(sqlite3_bind_int64(stmt_, index, value));
}

SqlStatus Statement::bindDouble(int index, double value) {
    auto guard = db_->lock();
    return bound(sqlite3_bind_double(stmt_, index, value));
}

SqlStatus Statement::bindText(int index, std::string_view text) {
    auto guard = db_->lock();
    return bound(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

SqlStatus Statement::bindBlob(int index, std::string_view bytes) {
    auto guard = db_->lock();
    // An empty view may have a null data pointer, which SQLite would bind as NULL; a zero-length
    // zeroblob stays a blob.
    if (bytes.empty()) return bound(sqlite3_bind_zeroblob(stmt_, index, 0));
    return bound(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}

SqlStatus Statement::bindBlob(int index, const std::vector<uint8_t>& bytes) {
    return bindBlob(index, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

SqlStatus Statement::bindNull(int index) {
    auto guard = db_->lock();
    return bound(sqlite3_bind_null(stmt_, index));
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

Statement::Step Statement::step() {
    auto guard = db_->lock();
    int rc = sqlite3_step(stmt_);
    last_ = db_->status(rc);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    return Step::Error;
}

SqlStatus Statement::run() {
    // Held across the loop so that no other thread steps this statement in between; step() locks
    // again on the same thread. The statement is not reset here, and SQLite refuses new bindings
    // until reset() is called.
    auto guard = db_->lock();
    for (;;) {
        Step s = step();
        if (s == Step::Done) return {};
        if (s == Step::Error) return last_;
    }
}

void Statement::reset() {
    auto guard = db_->lock();
    // The return code only repeats the error of the last step, which last_ already holds.
    sqlite3_reset(stmt_);
}

void Statement::clearBindings() {
    auto guard = db_->lock();
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    // The name is null for a column out of range, and a std::string must not be built from null.
    return name ? name : "";
}

bool Statement::isNull(int column) const {
    auto guard = db_->lock();
    // Ask this before reading the column as another type, since SQLite leaves the type undefined
    // after a conversion.
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::columnInt(int column) const {
    auto guard = db_->lock();
    return sqlite3_column_int(stmt_, column);
}

int64_t Statement::columnInt64(int column) const {
    auto guard = db_->lock();
    return sqlite3_column_int64(stmt_, column);
}

double Statement::columnDouble(int column) const {
    auto guard = db_->lock();
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::columnText(int column) const {
    auto guard = db_->lock();
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    // The byte count is asked for after the text, so it is the length in UTF-8, and embedded NULs
    // are kept.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::vector<uint8_t> Statement::columnBlob(int column) const {
    auto guard = db_->lock();
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    // SQLite returns null for a zero-length blob as well as for NULL; isNull() tells them apart.
    if (!bytes) return {};
    return std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(stmt_, column));
}

}  // namespace storage
