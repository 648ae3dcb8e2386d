/*
 * Exercises the SQLite wrapper and its result sets against a real database file. The fixture opens
 * that file in the temporary directory and creates one table, whose column order the index-based
 * checks depend on. The tests then go through the wrapper's public calls: arguments are bound to
 * placeholders, rows are stepped and read back, and failures show up as null result sets, false
 * returns or error state. Later cases cover statement caching, transactions, locking by a second
 * connection, and closing, reopening and opening by name.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "model/VIDatabase.h"
#include "model/VIResultSet.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/storage/Database.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

class VIDatabaseTest : public testsupport::AppTest {
protected:
    // The base SetUp runs first, before tempDir_ is used to build the path. A fatal assertion here
    // makes GoogleTest skip the test body, so the tests can use db_ without checking it again.
    void SetUp() override {
        AppTest::SetUp();
        db_ = VIDatabase::databaseWithPath(tempDir_ / "wrapper.sqlite");
        ASSERT_TRUE(db_->open());
        // Column indexes follow this order: id is 0, Name 1, n 2, x 3, blob 4 and at 5. The plain
        // CREATE TABLE fails if the table already exists, so the file must start out without it.
        ASSERT_TRUE(db_->executeUpdate(
            "CREATE TABLE item (id INTEGER PRIMARY KEY, Name TEXT, n INTEGER, x REAL, blob BLOB, at REAL)"));
    }
    std::shared_ptr<VIDatabase> db_;
};

TEST_F(VIDatabaseTest, ArgumentsBindByTypeAndColumnsReadBack) {
    // The half second is exactly representable in binary, so the date can be compared for equality
    // after its trip through a REAL column.
    foundation::Date when = foundation::Date::fromUnixTime(1700000000.5);
    std::vector<uint8_t> bytes{0, 1, 2, 255};
    // 1 << 40 is 1099511627776, too large for 32 bits, so a narrowing bind or read would show. The
    // quotes in the text would break the SQL if it were pasted in rather than bound.
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name, n, x, blob, at) VALUES (?, ?, ?, ?, ?)",
                                   {std::string("it's \"quoted\""), int64_t(1) << 40, 2.5, bytes, when}));
    EXPECT_EQ(db_->lastInsertRowId(), 1);
    EXPECT_EQ(db_->changes(), 1);
    // monostate binds NULL and true binds the integer 1. SQLite assigns id 2 itself.
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name, n, x, blob, at) VALUES (?, ?, ?, ?, ?)",
                                   {std::monostate{}, true, std::monostate{}, std::monostate{}, std::monostate{}}));

    auto rs = db_->executeQuery("SELECT * FROM item WHERE id >= ? ORDER BY id", {int64_t(1)});
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(rs->hasAnotherRow());
    EXPECT_EQ(rs->getCoutnColumn(), 6);
    EXPECT_EQ(rs->columnIndexForName("NAME"), 1) << "names match without regard to case";
    EXPECT_EQ(rs->columnIndexForName("missing"), -1);
    EXPECT_EQ(rs->columnNameForIndex(1), "Name");
    EXPECT_EQ(rs->stringForColumn("name"), "it's \"quoted\"");
    EXPECT_EQ(rs->longLongIntForColumn("n"), int64_t(1) << 40);
    EXPECT_EQ(rs->doubleForColumn("x"), 2.5);
    EXPECT_EQ(rs->dataForColumn("blob"), bytes);
    EXPECT_EQ(rs->dataNoCopyForColumnIndex(4), bytes);
    EXPECT_EQ(rs->dateForColumn("at"), when);
    // An unknown name and a negative index both read as nullopt, the same result a NULL column
    // gives in the second row.
    EXPECT_EQ(rs->stringForColumn("missing"), std::nullopt);
    EXPECT_EQ(rs->stringForColumnIndex(-1), std::nullopt);
    std::map<std::string, std::string> kvc;
    rs->kvcMagic([&](const std::string& k, const std::string& v) { kvc[k] = v; });
    EXPECT_EQ(kvc.at("Name"), "it's \"quoted\"");
    EXPECT_EQ(kvc.at("x"), "2.5");

    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(rs->boolForColumn("n"));
    EXPECT_EQ(rs->intForColumn("n"), 1);
    EXPECT_TRUE(rs->columnIsNull("Name"));
    EXPECT_EQ(rs->stringForColumn("Name"), std::nullopt);
    EXPECT_EQ(rs->dateForColumn("at"), std::nullopt);
    EXPECT_EQ(rs->dataForColumn("blob"), std::nullopt);
    kvc.clear();
    rs->kvcMagic([&](const std::string& k, const std::string& v) { kvc[k] = v; });
    // Only id (2) and n (1) hold values in this row. The map is cleared first because the callback
    // would otherwise leave the first row's entries in place.
    EXPECT_EQ(kvc.size(), 2u) << "NULL columns are left out";

    EXPECT_FALSE(rs->next());
    EXPECT_FALSE(rs->next()) << "closed at the end";
    EXPECT_FALSE(db_->hadError());
}

TEST_F(VIDatabaseTest, RefusedAndFailingStatements) {
    // While the flag is set by hand, queries return null and updates return false. The count below
    // shows that the refused INSERT never ran.
    db_->setInUse(true);
    EXPECT_EQ(db_->executeQuery("SELECT * FROM item"), nullptr);
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO item (Name) VALUES ('x')"));
    db_->setInUse(false);
    auto count = db_->executeQuery("SELECT count(*) FROM item");
    ASSERT_TRUE(count && count->next());
    EXPECT_EQ(count->intForColumnIndex(0), 0) << "the refused update changed nothing";
    count->close();

    // This row gets id 1. It gives the SELECT below a row to yield, and it is what the later
    // insert of id 1 collides with.
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name) VALUES ('x')"));
    EXPECT_FALSE(db_->executeUpdate("SELECT * FROM item")) << "an update that yields rows fails";
    EXPECT_EQ(db_->executeQuery("SELECT * FROM nowhere"), nullptr);
    EXPECT_TRUE(db_->hadError());
    EXPECT_NE(db_->lastErrorMessage().find("nowhere"), std::string::npos);
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO item (id) VALUES (1)")) << "a constraint failure";
    EXPECT_TRUE(db_->hadError());
    // The number of arguments must match the placeholders exactly: none for one placeholder is
    // refused, and so are two.
    EXPECT_EQ(db_->executeQuery("SELECT * FROM item WHERE id = ?"), nullptr) << "a missing argument";
    EXPECT_FALSE(db_->executeUpdate("DELETE FROM item WHERE id = ?", {int64_t(1), int64_t(2)})) << "one too many";
    EXPECT_FALSE(db_->setKey("k"));
    EXPECT_FALSE(db_->rekey("k"));
}

TEST_F(VIDatabaseTest, RowCountsAndIdsRerunOnlySelects) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name, n) VALUES (?, ?)", {std::string("r"), int64_t(10 + i)}));
    // The lower-case keyword must still be recognised as a SELECT. Both calls below work without
    // next() having been called, and getIds returns the named column as text whatever its type.
    auto select = db_->executeQuery("select id, n FROM item");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->noOfRow(), 3);
    EXPECT_EQ(select->getIds("n"), (std::vector<std::string>{"10", "11", "12"}));

    // A non-SELECT gives zero rows and no ids, so asking for counts can't apply the UPDATE a
    // second time.
    auto update = db_->executeQuery("UPDATE item SET n = 0 WHERE id = 1");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->noOfRow(), 0);
    EXPECT_TRUE(update->getIds("n").empty());

    auto shortQuery = db_->executeQuery("PRAGMA user_version");
    ASSERT_TRUE(shortQuery);
    // noOfRow looks at this public field, so replacing it changes the outcome. Four characters are
    // fewer than the six in SELECT, and the check has to cope with that.
    shortQuery->query = "SELE";
    EXPECT_EQ(shortQuery->noOfRow(), 0) << "shorter than six characters: never a SELECT";
}

TEST_F(VIDatabaseTest, CachedStatementsArePreparedOnceAndCounted) {
    db_->setShouldCacheStatements(true);
    const std::string sql = "SELECT Name FROM item";
    auto first = db_->executeQuery(sql);
    ASSERT_TRUE(first);
    // Both result sets use the same prepared statement, so the first is closed before the SQL runs
    // again.
    first->close();
    auto second = db_->executeQuery(sql);
    ASSERT_TRUE(second);
    auto cached = db_->cachedStatementForQuery(sql);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached, second->statement()) << "the same prepared statement";
    // One use for each executeQuery call; the lookup just above doesn't add to the count.
    EXPECT_EQ(cached->useCount, 2);
    EXPECT_NE(cached->description().find("2 hit(s) for query SELECT Name FROM item"), std::string::npos);

    // Updates go through the cache too. The second run must replace the first run's binding, which
    // the read of "a" and "b" below confirms.
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name) VALUES (?)", {std::string("a")}));
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name) VALUES (?)", {std::string("b")}));
    EXPECT_EQ(db_->cachedStatementForQuery("INSERT INTO item (Name) VALUES (?)")->useCount, 2);
    auto names = db_->executeQuery(sql);
    std::vector<std::string> read;
    while (names && names->next()) read.push_back(names->stringForColumnIndex(0).value_or(""));
    EXPECT_EQ(read, (std::vector<std::string>{"a", "b"}));

    // Turning caching off also empties the cache.
    db_->setShouldCacheStatements(false);
    EXPECT_TRUE(db_->cachedStatements().empty());
}

TEST_F(VIDatabaseTest, TransactionsCommitAndRollBack) {
    ASSERT_TRUE(db_->beginTransaction());
    EXPECT_TRUE(db_->inTransaction());
    // An open transaction reports the database as in use, yet the INSERT below still runs, unlike
    // after setInUse(true).
    EXPECT_TRUE(db_->inUse());
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name) VALUES ('kept')"));
    ASSERT_TRUE(db_->commit());
    EXPECT_FALSE(db_->inUse());
    ASSERT_TRUE(db_->beginDeferredTransaction());
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO item (Name) VALUES ('dropped')"));
    ASSERT_TRUE(db_->rollback());
    EXPECT_FALSE(db_->inTransaction());
    auto rs = db_->executeQuery("SELECT Name FROM item");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->stringForColumnIndex(0), "kept");
    EXPECT_FALSE(rs->next());
}

TEST_F(VIDatabaseTest, BusyDatabaseIsRetriedWithinTheLimit) {
    // A second connection to the same file holds the exclusive lock, so the wrapper's write meets
    // a real SQLITE_BUSY.
    auto other = storage::Database::open(tempDir_ / "wrapper.sqlite", storage::Database::OpenMode::ReadWrite);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE").ok());

    db_->busyRetryTimeout = 5;
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO item (Name) VALUES ('late')"));
    EXPECT_EQ(db_->lastErrorCode(), 5) << "SQLITE_BUSY";
    EXPECT_FALSE(db_->inUse()) << "a failed call leaves the database usable";

    // Without a limit the update waits until the other connection lets go.
    db_->busyRetryTimeout = 0;
    // The lock has to be released from another thread, because the update below blocks this one
    // until it succeeds.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other->exec("COMMIT");
    });
    EXPECT_TRUE(db_->executeUpdate("INSERT INTO item (Name) VALUES ('late')"));
    // The thread captures other by reference and must finish before it goes out of scope.
    // Destroying a joinable std::thread would also terminate the program, so the update above uses
    // EXPECT, which lets a failure still reach this join.
    release.join();
}

TEST_F(VIDatabaseTest, ConnectionLifecycle) {
    EXPECT_TRUE(db_->goodConnection());
    EXPECT_FALSE(VIDatabase::sqliteLibVersion().empty());
    db_->close();
    EXPECT_FALSE(db_->goodConnection());
    // A closed database answers a query with null, and the same object can be opened again
    // afterwards.
    EXPECT_EQ(db_->executeQuery("SELECT 1"), nullptr);
    EXPECT_TRUE(db_->open());
    EXPECT_TRUE(db_->goodConnection());

    // A name that climbs out of its directory with ".." yields no database. An accepted name
    // resolves under the container's documents directory.
    EXPECT_EQ(VIDatabase::databaseWithName("../escape.sqlite"), nullptr);
    auto named = VIDatabase::databaseWithName("RirudAdurove.sqlite");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->databasePath, foundation::Container::current().documents() / "RirudAdurove.sqlite");
    ASSERT_TRUE(named->open());
    auto layouts = named->executeQuery("SELECT count(*) FROM RirudAduroveFrame");
    ASSERT_TRUE(layouts && layouts->next());
    // count(*) yields a row even for an empty table, so next() succeeding proves little; the value
    // has to be above zero.
    EXPECT_GT(layouts->intForColumnIndex(0), 0) << "copied from the bundle";
}

}  // namespace
}  // namespace velta
