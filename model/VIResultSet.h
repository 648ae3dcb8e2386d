#pragma once
// A cursor over the rows of a VIDatabase query. Columns are read by index
// or by name (names match without regard to case). The result set closes
// itself when next() reaches the end of the rows or an error.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/VIStatement.h"
#include "platform/foundation/Date.h"

namespace velta {

class VIDatabase;

class VIResultSet {
public:
    static std::shared_ptr<VIResultSet> resultSetWithStatement(std::shared_ptr<VIStatement> statement,
                                                               const std::shared_ptr<VIDatabase>& parentDB);
    ~VIResultSet();

    std::string query;

    // Resets the statement, lets go of it and of the database.
    void close();
    // True when a row is ready; closes the set at the end or on an error.
    bool next();
    // True when the database's last result says a row is ready.
    bool hasAnotherRow() const;

    // -1 when there is no such column.
    int columnIndexForName(std::string_view name);
    std::string columnNameForIndex(int index) const;
    int getCoutnColumn() const;

    int intForColumn(std::string_view name) { return intForColumnIndex(columnIndexForName(name)); }
    int intForColumnIndex(int index) const;
    long longForColumn(std::string_view name) { return longForColumnIndex(columnIndexForName(name)); }
    long longForColumnIndex(int index) const;
    long long longLongIntForColumn(std::string_view name) { return longLongIntForColumnIndex(columnIndexForName(name)); }
    long long longLongIntForColumnIndex(int index) const;
    // True for a non-zero integer.
    bool boolForColumn(std::string_view name) { return boolForColumnIndex(columnIndexForName(name)); }
    bool boolForColumnIndex(int index) const;
    double doubleForColumn(std::string_view name) { return doubleForColumnIndex(columnIndexForName(name)); }
    double doubleForColumnIndex(int index) const;
    // Nothing for NULL or a column that does not exist.
    std::optional<std::string> stringForColumn(std::string_view name) {
        return stringForColumnIndex(columnIndexForName(name));
    }
    std::optional<std::string> stringForColumnIndex(int index) const;
    // Seconds since 1970; nothing for NULL.
    std::optional<foundation::Date> dateForColumn(std::string_view name) {
        return dateForColumnIndex(columnIndexForName(name));
    }
    std::optional<foundation::Date> dateForColumnIndex(int index) const;
    // The bytes; nothing for NULL.
    std::optional<std::vector<uint8_t>> dataForColumn(std::string_view name) {
        return dataForColumnIndex(columnIndexForName(name));
    }
    std::optional<std::vector<uint8_t>> dataForColumnIndex(int index) const;
    // The same bytes (the platform's statement always hands over a copy).
    std::optional<std::vector<uint8_t>> dataNoCopyForColumn(std::string_view name) { return dataForColumn(name); }
    std::optional<std::vector<uint8_t>> dataNoCopyForColumnIndex(int index) const { return dataForColumnIndex(index); }
    bool columnIsNull(std::string_view name) { return columnIndexIsNull(columnIndexForName(name)); }
    bool columnIndexIsNull(int index) const;

    // Hands every column that is not NULL, as text, to `setValueForKey`
    // under the column's name.
    void kvcMagic(const std::function<void(const std::string& key, const std::string& value)>& setValueForKey) const;

    // For a SELECT: runs the query again and gives that column's integer
    // of every row as decimal text. Empty for other statements.
    std::vector<std::string> getIds(std::string_view columnName);
    // For a SELECT: runs the query again and counts its rows. 0 otherwise.
    int noOfRow();

    const std::shared_ptr<VIStatement>& statement() const { return statement_; }

private:
    VIResultSet() = default;
    bool isSelect() const;
    bool validIndex(int index) const;
    storage::Statement* raw() const { return statement_ ? statement_->statement() : nullptr; }

    std::shared_ptr<VIStatement> statement_;
    std::weak_ptr<VIDatabase> parentDB_;
    std::map<std::string, int> columnNameToIndexMap_;
};

}  // namespace velta
