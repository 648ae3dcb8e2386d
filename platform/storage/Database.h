#pragma once
// A SQLite connection. Safe to share between threads: every call on the
// connection and on its statements takes the connection's lock, so a
// statement's step and its error message are never interleaved with another
// thread's. Hold lock() across several calls that must run together
// (transaction() does so itself).
//
//   auto db = storage::Database::open(path, storage::Database::OpenMode::ReadWriteCreate, &status);
//   db->exec("CREATE TABLE IF NOT EXISTS Fonts(name TEXT)");
//   auto st = db->prepare("INSERT INTO Fonts VALUES(?)");
//   st->bindText(1, "Pacifico"); st->run();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/storage/SqlStatus.h"

struct sqlite3;

namespace storage {

class Statement;

class Database : public std::enable_shared_from_this<Database> {
public:
    enum class OpenMode {
        ReadWriteCreate,  // creates the file when missing
        ReadWrite,        // fails (and creates nothing) when the file is missing
        ReadOnly,
    };
    enum class TransactionKind { Deferred, Immediate, Exclusive };

    // Nothing when the file cannot be opened; `status` then says why.
    static std::shared_ptr<Database> open(const std::filesystem::path& path, OpenMode mode,
                                          SqlStatus* status = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs one or more statements that return no rows (schema, pragmas).
    SqlStatus exec(std::string_view sql);
    // Nothing when the statement cannot be prepared; `status` then says why.
    std::unique_ptr<Statement> prepare(std::string_view sql, SqlStatus* status = nullptr);

    // BEGIN, then `body`; COMMIT when it returns true, else ROLLBACK (also when
    // it throws, the exception going on). The connection stays locked
    // throughout. Returns the failure of BEGIN/COMMIT, or a status with
    // SQLITE_ABORT when the body asked for the rollback.
    SqlStatus transaction(const std::function<bool()>& body, TransactionKind kind = TransactionKind::Deferred);

    // How long a call waits for another connection's lock before failing
    // with SQLITE_BUSY ("database is locked"). 5 s unless set.
    void setBusyTimeout(double seconds);

    int64_t lastInsertRowId();
    int changes();

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

private:
    friend class Statement;
    Database(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
    SqlStatus status(int code) const;  // with the connection's message; lock held

    sqlite3* db_;
    std::filesystem::path path_;
    std::recursive_mutex mutex_;
};

}  // namespace storage
