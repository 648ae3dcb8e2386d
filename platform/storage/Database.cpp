/*
 * Opens a SQLite connection and runs SQL on it, turning result codes into SqlStatus values.
 * prepare() gives each Statement shared ownership of the Database, so the handle is closed after
 * the last owner goes. exec() and prepare() take the connection's lock themselves; transaction()
 * holds it around BEGIN, the body and COMMIT, which works because the mutex is recursive.
 */
#include "platform/storage/Database.h"

#include <sqlite3.h>

#include "platform/storage/Statement.h"

namespace storage {

std::shared_ptr<Database> Database::open(const std::filesystem::path& path, OpenMode mode, SqlStatus* status) {
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
        case OpenMode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
        case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
        case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. Its message must be copied
        // before the close, and the handle still has to be closed; closing null does nothing.
        if (status) *status = {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Codes may now be extended ones, such as SQLITE_CONSTRAINT_UNIQUE; the primary code is in the
    // low byte.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    if (status) *status = {};
    return std::shared_ptr<Database>(new Database(db, path));
}

Database::~Database() { sqlite3_close_v2(db_); }

SqlStatus Database::status(int code) const {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return {};
    return {code, sqlite3_errmsg(db_)};
}

SqlStatus Database::exec(std::string_view sql) {
    auto guard = lock();
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    SqlStatus result;
    if (rc != SQLITE_OK) result = {rc, message ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return result;
}

std::unique_ptr<Statement> Database::prepare(std::string_view sql, SqlStatus* out) {
    auto guard = lock();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    // Blank text or a lone comment compiles without error but yields no statement.
    if (rc == SQLITE_OK && !stmt) {
        if (out) *out = {SQLITE_MISUSE, "The statement text is empty."};
        return nullptr;
    }
    if (rc != SQLITE_OK) {
        if (out) *out = status(rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (out) *out = {};
    return std::unique_ptr<Statement>(new Statement(shared_from_this(), stmt));
}

SqlStatus Database::transaction(const std::function<bool()>& body, TransactionKind kind) {
    auto guard = lock();
    const char* begin = kind == TransactionKind::Exclusive   ? "BEGIN EXCLUSIVE TRANSACTION"
                        : kind == TransactionKind::Immediate ? "BEGIN IMMEDIATE TRANSACTION"
                                                             : "BEGIN DEFERRED TRANSACTION";
    if (auto s = exec(begin); !s) return s;
    bool commit = false;
    try {
        // The body may call exec() or prepare() on this thread without blocking itself.
        commit = body();
    } catch (...) {
        exec("ROLLBACK TRANSACTION");
        throw;
    }
    if (!commit) {
        exec("ROLLBACK TRANSACTION");
        return {SQLITE_ABORT, "The transaction was rolled back."};
    }
    SqlStatus s = exec("COMMIT TRANSACTION");
    // A COMMIT that fails, for example with SQLITE_BUSY, can leave the transaction open, and the
    // next BEGIN would then fail. The caller still gets the COMMIT's status.
    if (!s) exec("ROLLBACK TRANSACTION");
    return s;
}

void Database::setBusyTimeout(double seconds) {
    auto guard = lock();
    sqlite3_busy_timeout(db_, static_cast<int>(seconds * 1000));
}

int64_t Database::lastInsertRowId() {
    auto guard = lock();
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() {
    auto guard = lock();
    return sqlite3_changes(db_);
}

}  // namespace storage
