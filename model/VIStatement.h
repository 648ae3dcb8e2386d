#pragma once
// A prepared statement of a VIDatabase, with the query text it was made
// from and how many result sets or updates have used it.

#include <memory>
#include <string>

#include "platform/storage/Statement.h"

namespace velta {

class VIStatement {
public:
    VIStatement(std::unique_ptr<storage::Statement> statement, std::string query)
        : query(std::move(query)), statement_(std::move(statement)) {}

    std::string query;
    int useCount = 0;

    // The prepared statement; null once closed.
    storage::Statement* statement() const { return statement_.get(); }

    // Finalises the statement and forgets it.
    void close() { statement_.reset(); }
    // Back to before its first step.
    void reset() {
        if (statement_) statement_->reset();
    }
    // "<VIStatement: 0x...> 2 hit(s) for query SELECT ..."
    std::string description() const;

private:
    std::unique_ptr<storage::Statement> statement_;
};

}  // namespace velta
