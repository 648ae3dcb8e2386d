/*
 * Walks the rows of one query and converts their columns to C++ types. VIDatabase::executeQuery
 * builds the set before the first row, so next() must succeed before columns are read. Access by
 * name goes through columnIndexForName to the reader by index, where validIndex turns a missing
 * column or a closed set into 0, an empty string or nothing. The set shares its statement with the
 * database's cache but refers to the database weakly, so it does not keep the connection object
 * alive.
 */
#include "model/VIResultSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "model/VIDatabase.h"
#include "platform/foundation/Format.h"

namespace velta {

namespace {
std::string lowerCase(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

std::shared_ptr<VIResultSet> VIResultSet::resultSetWithStatement(std::shared_ptr<VIStatement> statement,
                                                                 const std::shared_ptr<VIDatabase>& parentDB) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<VIResultSet> rs(new VIResultSet());
    rs->statement_ = std::move(statement);
    rs->parentDB_ = parentDB;
    return rs;
}

VIResultSet::~VIResultSet() { close(); }

// The reset matters for a cached statement, which lives on in the cache and would otherwise stay
// in the middle of its rows. Closing twice does nothing more.
void VIResultSet::close() {
    if (statement_) statement_->reset();
    statement_.reset();
    parentDB_.reset();
}

bool VIResultSet::next() {
    storage::Statement* statement = raw();
    if (!statement) return false;
    auto db = parentDB_.lock();
    // Stepping through the database adds the busy retries and records the result code. If the
    // database object is gone, the statement is stepped directly, without either.
    auto step = db ? db->stepWithRetry(*statement) : statement->step();
    if (step == storage::Statement::Step::Row) return true;
    // Closing at the end keeps a later next() at false; SQLite would start the query over if a
    // finished statement were stepped again.
    close();
    return false;
}

// Reads the connection's last code, not this set's own position, so another call on the same
// database in between changes the answer.
bool VIResultSet::hasAnotherRow() const {
    auto db = parentDB_.lock();
    return db && db->lastErrorCode() == SQLITE_ROW;
}

int VIResultSet::getCoutnColumn() const { return raw() ? raw()->columnCount() : 0; }

std::string VIResultSet::columnNameForIndex(int index) const {
    return validIndex(index) ? raw()->columnName(index) : std::string();
}

// The map is built on the first lookup by name. emplace keeps the first of equal names, so with
// columns "id" and "ID" both spellings give index 0.
int VIResultSet::columnIndexForName(std::string_view name) {
    if (columnNameToIndexMap_.empty()) {
        for (int i = 0; i < getCoutnColumn(); ++i) columnNameToIndexMap_.emplace(lowerCase(raw()->columnName(i)), i);
    }
    auto it = columnNameToIndexMap_.find(lowerCase(name));
    return it == columnNameToIndexMap_.end() ? -1 : it->second;
}

// With three columns, 0 to 2 pass; the -1 of an unknown name fails. The check for a null statement
// must come first.
bool VIResultSet::validIndex(int index) const { return raw() && index >= 0 && index < raw()->columnCount(); }

int VIResultSet::intForColumnIndex(int index) const { return validIndex(index) ? raw()->columnInt(index) : 0; }

long VIResultSet::longForColumnIndex(int index) const {
    return validIndex(index) ? static_cast<long>(raw()->columnInt64(index)) : 0;
}

long long VIResultSet::longLongIntForColumnIndex(int index) const {
    return validIndex(index) ? static_cast<long long>(raw()->columnInt64(index)) : 0;
}

bool VIResultSet::boolForColumnIndex(int index) const { return intForColumnIndex(index) != 0; }

// A missing column and a stored 0 both read as 0; columnIndexIsNull tells them apart.
double VIResultSet::doubleForColumnIndex(int index) const {
    return validIndex(index) ? raw()->columnDouble(index) : 0;
}

std::optional<std::string> VIResultSet::stringForColumnIndex(int index) const {
    if (!validIndex(index) || raw()->isNull(index)) return std::nullopt;
    return raw()->columnText(index);
}

std::optional<foundation::Date> VIResultSet::dateForColumnIndex(int index) const {
    if (!validIndex(index) || raw()->isNull(index)) return std::nullopt;
    return foundation::Date::fromUnixTime(raw()->columnDouble(index));
}

std::optional<std::vector<uint8_t>> VIResultSet::dataForColumnIndex(int index) const {
    if (!validIndex(index) || raw()->isNull(index)) return std::nullopt;
    return raw()->columnBlob(index);
}

bool VIResultSet::columnIndexIsNull(int index) const { return !validIndex(index) || raw()->isNull(index); }

void VIResultSet::kvcMagic(
    const std::function<void(const std::string& key, const std::string& value)>& setValueForKey) const {
    for (int i = 0; i < getCoutnColumn(); ++i)
        if (!raw()->isNull(i)) setValueForKey(raw()->columnName(i), raw()->columnText(i));
}

// Looks at the first six characters alone, so a query that starts with a space or with "WITH" is
// not taken for a SELECT.
bool VIResultSet::isSelect() const { return query.size() >= 6 && lowerCase(query.substr(0, 6)) == "select"; }

// A refused query gives an empty list, and a column name that does not exist gives "0" for each
// row.
std::vector<std::string> VIResultSet::getIds(std::string_view columnName) {
    std::vector<std::string> ids;
    auto db = parentDB_.lock();
    if (!isSelect() || !db) return ids;
    auto again = db->executeQuery(query);
    while (again && again->next()) ids.push_back(foundation::stringWithFormat("%d", again->intForColumn(columnName)));
    return ids;
}

// Steps through the whole result to count it, so the cost grows with the number of rows.
int VIResultSet::noOfRow() {
    auto db = parentDB_.lock();
    if (!isSelect() || !db) return 0;
    int rows = 0;
    auto again = db->executeQuery(query);
    while (again && again->next()) ++rows;
    return rows;
}

}  // namespace velta
