#pragma once
// A general object layer over one SQLite file: a connection, prepared
// statements cached by query text, result sets with typed column access,
// binding of argument values, busy retries and transactions.
//
//   auto db = VIDatabase::databaseWithPath(path);
//   db->open();
//   db->executeUpdate("INSERT INTO t (name, n) VALUES (?, ?)", {std::string("a"), int64_t(1)});
//   auto rs = db->executeQuery("SELECT name FROM t");
//   while (rs && rs->next()) use(rs->stringForColumn("name"));
//
// A connection runs one query or update at a time: a call made while
// another is running (inUse) is refused. A busy database is retried every
// 20 microseconds, at most busyRetryTimeout times (0: without end).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/VIStatement.h"
#include "platform/foundation/Date.h"
#include "platform/storage/Database.h"

namespace velta {

class VIResultSet;

// An argument: NULL, data (a blob), a date (bound as seconds since 1970),
// a boolean or integer (bound as a 64-bit integer), a real, or text.
using VIValue = std::variant<std::monostate, std::vector<uint8_t>, foundation::Date, bool, int64_t, double, std::string>;

class VIDatabase : public std::enable_shared_from_this<VIDatabase> {
public:
    // A database for that file, not yet open.
    static std::shared_ptr<VIDatabase> databaseWithPath(const std::filesystem::path& path);
    // A database for Documents/<name>, which is first copied from the
    // bundle's resource of that name when missing. Nothing when the name is
    // not one safe file name.
    static std::shared_ptr<VIDatabase> databaseWithName(std::string_view name);
    static std::string sqliteLibVersion();

    explicit VIDatabase(std::filesystem::path path);
    ~VIDatabase();
    VIDatabase(const VIDatabase&) = delete;
    VIDatabase& operator=(const VIDatabase&) = delete;

    const std::filesystem::path databasePath;
    int32_t busyRetryTimeout = 0;
    bool logsErrors = false, crashOnErrors = false, traceExecution = false, checkedOut = false;

    // Opens (creating the file when missing). True when open.
    bool open();
    // Closes every cached statement, then the connection.
    void close();
    bool goodConnection();

    // A cursor over the rows, or nothing when the call was refused or the
    // statement could not be prepared or bound.
    std::shared_ptr<VIResultSet> executeQuery(std::string_view sql, const std::vector<VIValue>& arguments = {});
    // True when the statement ran to its end; a statement that yields rows
    // fails.
    bool executeUpdate(std::string_view sql, const std::vector<VIValue>& arguments = {});

    bool beginTransaction();          // BEGIN EXCLUSIVE TRANSACTION;
    bool beginDeferredTransaction();  // BEGIN DEFERRED TRANSACTION;
    bool commit();                    // COMMIT TRANSACTION;
    bool rollback();                  // ROLLBACK TRANSACTION;

    // True while a query or update runs, and while a transaction is open.
    bool inUse() const { return running_ || inTransaction_; }
    void setInUse(bool value) { running_ = value; }
    bool inTransaction() const { return inTransaction_; }

    // The primary result code of the last call (0 after success, 100 when a
    // row is ready, 101 at the end of the rows) and its message.
    int lastErrorCode() const { return lastCode_; }
    std::string lastErrorMessage() const { return lastMessage_; }
    bool hadError() const { return lastCode_ > 0 && lastCode_ < 100; }
    int changes();
    // 0 while the database is in use.
    int64_t lastInsertRowId();

    bool shouldCacheStatements() const { return shouldCacheStatements_; }
    // Switching it off drops the cache.
    void setShouldCacheStatements(bool value);
    std::shared_ptr<VIStatement> cachedStatementForQuery(std::string_view query) const;
    void setCachedStatement(const std::shared_ptr<VIStatement>& statement, std::string_view query);
    void clearCachedStatements();
    const std::map<std::string, std::shared_ptr<VIStatement>, std::less<>>& cachedStatements() const {
        return cachedStatements_;
    }

    // No encryption: always false.
    bool setKey(std::string_view key);
    bool rekey(std::string_view key);
    void compainAboutInUse() {}

private:
    friend class VIResultSet;
    // The statement for `sql`, from the cache or newly prepared, with the
    // arguments bound; nothing on failure.
    std::shared_ptr<VIStatement> statementFor(std::string_view sql, const std::vector<VIValue>& arguments);
    // Steps, retrying while the database is busy.
    storage::Statement::Step stepWithRetry(storage::Statement& statement);
    void record(const storage::SqlStatus& status, int successCode = 0);
    bool retryAfterBusy(int code, int& retries) const;

    std::shared_ptr<storage::Database> db_;
    std::map<std::string, std::shared_ptr<VIStatement>, std::less<>> cachedStatements_;
    bool shouldCacheStatements_ = false;
    bool running_ = false;
    bool inTransaction_ = false;
    int lastCode_ = 0;
    std::string lastMessage_ = "not an error";
};

}  // namespace velta
