/*
 * Runs SQL on one SQLite connection and keeps the outcome of the last call as a code and a
 * message. Queries and updates both go through statementFor, which takes a statement from the
 * cache or prepares one and binds the arguments. A query then hands the statement, not yet
 * stepped, to a VIResultSet, whose next() comes back to stepWithRetry for each row; an update is
 * stepped here once. open() must come first, and running_ refuses a call that starts inside
 * another.
 */
#include "model/VIDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>
#include <type_traits>

#include "model/VIResultSet.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// Picks the bind call by the type held in the variant. Dates and booleans lose their type on the
// way: a date is stored as a real and true as 1, which VIResultSet turns back in
// dateForColumnIndex and boolForColumnIndex. The last branch takes text, so a new type in VIValue
// needs its own branch before it.
storage::SqlStatus bindValue(storage::Statement& statement, int index, const VIValue& value) {
    return std::visit(
        [&](const auto& v) -> storage::SqlStatus {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return statement.bindNull(index);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                return statement.bindBlob(index, v);
            } else if constexpr (std::is_same_v<T, foundation::Date>) {
                return statement.bindDouble(index, v.unixTime());
            } else if constexpr (std::is_same_v<T, bool>) {
                return statement.bindInt64(index, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return statement.bindInt64(index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                return statement.bindDouble(index, v);
            } else {
                return statement.bindText(index, v);
            }
        },
        value);
}

}  // namespace

std::shared_ptr<VIDatabase> VIDatabase::databaseWithPath(const fs::path& path) {
    return std::make_shared<VIDatabase>(path);
}

std::shared_ptr<VIDatabase> VIDatabase::databaseWithName(std::string_view name) {
    auto path = foundation::safeChildPath(foundation::Container::current().documents(), name);
    if (!path) return nullptr;
    std::error_code ec;
    // The bundled file is copied just when Documents has none, so data written by earlier runs is
    // not overwritten. If the resource cannot be read either, the path stays empty and open()
    // creates a new database there.
    if (!fs::exists(*path, ec)) {
        auto bytes = foundation::readFile(foundation::Bundle::resources() / std::string(name));
        if (bytes) foundation::writeFileAtomically(*path, *bytes);
    }
    return databaseWithPath(*path);
}

std::string VIDatabase::sqliteLibVersion() { return sqlite3_libversion(); }

VIDatabase::VIDatabase(fs::path path) : databasePath(std::move(path)) {}

VIDatabase::~VIDatabase() { close(); }

bool VIDatabase::open() {
    if (db_) return true;
    storage::SqlStatus status;
    db_ = storage::Database::open(databasePath, storage::Database::OpenMode::ReadWriteCreate, &status);
    // Recorded before the null check so that a failed open leaves its code and message for the
    // caller.
    record(status);
    if (!db_) return false;
    db_->setBusyTimeout(0);  // busy answers are retried here
    return true;
}

// The order matters: SQLite cannot fully close a connection while prepared statements on it are
// unfinalised, so the cached ones go first.
void VIDatabase::close() {
    clearCachedStatements();
    db_.reset();
}

// Preparing the query is the test, since SQLite has to read the schema for it; no row is stepped.
bool VIDatabase::goodConnection() {
    if (!db_) return false;
    auto rs = executeQuery("select name from sqlite_master where type='table'");
    if (!rs) return false;
    rs->close();
    return true;
}

// Extended result codes are cut to their primary code in the low byte: 2067, a unique constraint
// failure, becomes 19. For a success the caller chooses the code, so a step can report 100 or 101
// instead of 0.
void VIDatabase::record(const storage::SqlStatus& status, int successCode) {
    lastCode_ = status.ok() ? successCode : (status.code & 0xFF);
    lastMessage_ = status.ok() ? sqlite3_errstr(successCode) : status.message;
}

// Counts the attempt and sleeps before allowing another. With busyRetryTimeout 3, the first three
// busy answers are retried and the fourth returns false, so a call is tried four times in all. The
// mask lets extended busy codes such as 517 count as busy too.
bool VIDatabase::retryAfterBusy(int code, int& retries) const {
    if ((code & 0xFF) != SQLITE_BUSY) return false;
    ++retries;
    if (busyRetryTimeout != 0 && retries > busyRetryTimeout) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return true;
}

storage::Statement::Step VIDatabase::stepWithRetry(storage::Statement& statement) {
    int retries = 0;
    for (;;) {
        auto step = statement.step();
        if (step == storage::Statement::Step::Error) {
            record(statement.lastStatus());
            if (retryAfterBusy(statement.lastStatus().code, retries)) continue;
        } else {
            // A finished update therefore leaves 101 as the last code, which hadError() does not
            // treat as an error. VIResultSet::hasAnotherRow depends on the 100 recorded here.
            record({}, step == storage::Statement::Step::Row ? SQLITE_ROW : SQLITE_DONE);
        }
        return step;
    }
}

std::shared_ptr<VIStatement> VIDatabase::statementFor(std::string_view sql, const std::vector<VIValue>& arguments) {
    std::shared_ptr<VIStatement> statement = shouldCacheStatements_ ? cachedStatementForQuery(sql) : nullptr;
    // A cached entry whose statement was closed has a null pointer and is prepared anew. A live
    // one must be reset first, because SQLite refuses to bind to a statement that has been stepped
    // and not reset.
    if (statement && statement->statement()) {
        statement->reset();
    } else {
        statement.reset();
        int retries = 0;
        for (;;) {
            storage::SqlStatus status;
            auto prepared = db_->prepare(sql, &status);
            record(status);
            if (prepared) {
                statement = std::make_shared<VIStatement>(std::move(prepared), std::string(sql));
                break;
            }
            if (!retryAfterBusy(status.code, retries)) {
                if (logsErrors) foundation::logLine("DB Error: " + lastMessage_);
                return nullptr;
            }
        }
    }
    storage::Statement& raw = *statement->statement();
    // SQLite would run with unbound parameters as NULL, so a short argument list is stopped here:
    // two placeholders with one argument give SQLITE_RANGE.
    if (raw.parameterCount() != static_cast<int>(arguments.size())) {
        record({SQLITE_RANGE, "the number of arguments does not match the statement's parameters"});
        return nullptr;
    }
    raw.clearBindings();
    for (size_t i = 0; i < arguments.size(); ++i) {
        // SQL parameters are numbered from 1, so arguments[0] goes to parameter 1.
        auto status = bindValue(raw, static_cast<int>(i + 1), arguments[i]);
        if (!status.ok()) {
            record(status);
            return nullptr;
        }
    }
    return statement;
}

std::shared_ptr<VIResultSet> VIDatabase::executeQuery(std::string_view sql, const std::vector<VIValue>& arguments) {
    if (!db_) {
        record({SQLITE_MISUSE, "the database is not open"});
        return nullptr;
    }
    if (running_) {
        compainAboutInUse();
        return nullptr;
    }
    // Set while the statement is prepared and bound. Each return below has to clear it, or the
    // connection would refuse later calls.
    running_ = true;
    auto statement = statementFor(sql, arguments);
    if (!statement) {
        running_ = false;
        return nullptr;
    }
    if (shouldCacheStatements_ && !cachedStatementForQuery(sql)) setCachedStatement(statement, sql);
    // shared_from_this() needs this object to be owned by a shared_ptr, as both factories arrange;
    // on a plain stack object it throws.
    auto rs = VIResultSet::resultSetWithStatement(statement, shared_from_this());
    rs->query = std::string(sql);
    statement->useCount++;
    running_ = false;
    return rs;
}

bool VIDatabase::executeUpdate(std::string_view sql, const std::vector<VIValue>& arguments) {
    if (!db_) {
        record({SQLITE_MISUSE, "the database is not open"});
        return false;
    }
    if (running_) {
        compainAboutInUse();
        return false;
    }
    running_ = true;
    auto statement = statementFor(sql, arguments);
    if (!statement) {
        running_ = false;
        return false;
    }
    // One step runs a statement that yields no rows to its end. A first row counts as failure, and
    // the remaining rows are not read.
    auto step = stepWithRetry(*statement->statement());
    if (step == storage::Statement::Step::Row && logsErrors)
        foundation::logLine("An update was given a query that returns rows: " + std::string(sql));
    // A cached statement is rewound for its next use, which also lets go of the locks it holds; an
    // uncached one is finalised at once.
    if (shouldCacheStatements_) {
        if (!cachedStatementForQuery(sql)) setCachedStatement(statement, sql);
        statement->reset();
        statement->useCount++;
    } else {
        statement->close();
    }
    running_ = false;
    return step == storage::Statement::Step::Done;
}

// The flag changes only after SQLite accepts the statement. It makes inUse() true but does not
// block executeUpdate, which tests running_ alone; otherwise the work inside the transaction and
// the COMMIT itself would be refused.
bool VIDatabase::beginTransaction() {
    bool ok = executeUpdate("BEGIN EXCLUSIVE TRANSACTION;");
    if (ok) inTransaction_ = true;
    return ok;
}

bool VIDatabase::beginDeferredTransaction() {
    bool ok = executeUpdate("BEGIN DEFERRED TRANSACTION;");
    if (ok) inTransaction_ = true;
    return ok;
}

// A failed commit, for example on a busy database, leaves the flag set so that the caller can try
// again or roll back.
bool VIDatabase::commit() {
    bool ok = executeUpdate("COMMIT TRANSACTION;");
    if (ok) inTransaction_ = false;
    return ok;
}

bool VIDatabase::rollback() {
    bool ok = executeUpdate("ROLLBACK TRANSACTION;");
    if (ok) inTransaction_ = false;
    return ok;
}

int VIDatabase::changes() { return db_ ? db_->changes() : 0; }

int64_t VIDatabase::lastInsertRowId() {
    if (!db_ || running_) return 0;
    return db_->lastInsertRowId();
}

void VIDatabase::setShouldCacheStatements(bool value) {
    shouldCacheStatements_ = value;
    if (!value) clearCachedStatements();
}

// The text must match exactly: "SELECT 1" and "select 1" are two entries.
std::shared_ptr<VIStatement> VIDatabase::cachedStatementForQuery(std::string_view query) const {
    auto it = cachedStatements_.find(query);
    return it == cachedStatements_.end() ? nullptr : it->second;
}

void VIDatabase::setCachedStatement(const std::shared_ptr<VIStatement>& statement, std::string_view query) {
    if (!statement) return;
    statement->query = std::string(query);
    cachedStatements_[std::string(query)] = statement;
}

void VIDatabase::clearCachedStatements() {
    // Closed one by one because a result set may share the statement; emptying the map alone would
    // leave it prepared there. Such a result set then finds no statement, and its next() returns
    // false.
    for (auto& [query, statement] : cachedStatements_) statement->close();
    cachedStatements_.clear();
}

bool VIDatabase::setKey(std::string_view) { return false; }
bool VIDatabase::rekey(std::string_view) { return false; }

}  // namespace velta
