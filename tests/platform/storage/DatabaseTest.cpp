/*
 * Tests the SQLite wrapper against real database files: opening modes, value binding, error texts,
 * transactions, locking, threads and lifetimes. Tests open a connection, prepare statements
 * through it, and compare status codes and column values with what SQLite itself defines.
 * Parameters are numbered from 1 and columns from 0, as in SQLite.
 */
#include "platform/storage/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <thread>

#include "platform/storage/Statement.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using storage::Database;
using storage::Statement;
using Mode = storage::Database::OpenMode;

class DatabaseTest : public ::testing::Test {
protected:
    std::shared_ptr<Database> openCreate(const fs::path& p) {
        // Filled in by open() so that a failure prints SQLite's own text; the caller then gets a
        // null pointer.
        storage::SqlStatus status;
        auto db = Database::open(p, Mode::ReadWriteCreate, &status);
        EXPECT_TRUE(db) << status.message;
        return db;
    }
    // GoogleTest builds a new fixture object for each test, so tests can reuse the name db.sqlite
    // without seeing each other's tables.
    testsupport::TempDir dir_;
};

TEST_F(DatabaseTest, OpeningWithoutCreateLeavesNoFile) {
    for (Mode mode : {Mode::ReadWrite, Mode::ReadOnly}) {
        storage::SqlStatus status;
        EXPECT_FALSE(Database::open(dir_ / "missing.sqlite", mode, &status));
        // The low byte of an extended SQLite code is the primary code, so the mask accepts the
        // more detailed variants too.
        EXPECT_EQ(status.code & 0xff, SQLITE_CANTOPEN);
        EXPECT_FALSE(status.message.empty());
        EXPECT_FALSE(fs::exists(dir_ / "missing.sqlite"));
    }
    ASSERT_TRUE(openCreate(dir_ / "new.sqlite"));
    EXPECT_TRUE(fs::exists(dir_ / "new.sqlite"));
}

TEST_F(DatabaseTest, EveryValueTypeRoundTrips) {
    auto db = openCreate(dir_ / "db.sqlite");
    ASSERT_TRUE(db->exec("CREATE TABLE t(i INTEGER, big INTEGER, d REAL, s TEXT, b BLOB, n TEXT)"));
    auto insert = db->prepare("INSERT INTO t VALUES(?, ?, ?, ?, ?, ?)");
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->parameterCount(), 6);
    std::vector<uint8_t> blob = {0, 1, 2, 0, 255};
    const int64_t big = std::numeric_limits<int64_t>::min();
    const double third = 1.0 / 3.0;
    EXPECT_TRUE(insert->bindInt(1, -42));
    EXPECT_TRUE(insert->bindInt64(2, big));
    EXPECT_TRUE(insert->bindDouble(3, third));
    // The explicit length of 16 bytes (ë takes two in UTF-8) carries the text past the NUL, where
    // a C string would end after 5.
    EXPECT_TRUE(insert->bindText(4, std::string("Zoë \0 after NUL", 16)));
    EXPECT_TRUE(insert->bindBlob(5, blob));
    EXPECT_TRUE(insert->bindNull(6));
    ASSERT_TRUE(insert->run());
    EXPECT_EQ(db->lastInsertRowId(), 1);
    EXPECT_EQ(db->changes(), 1);
    // Empty text and empty blob are values, not NULL.
    insert->reset();
    // reset() alone keeps the old bindings in SQLite. Clearing them leaves the unbound columns
    // NULL, which the isNull(0) check on the second row relies on.
    insert->clearBindings();
    insert->bindText(4, "");
    // A default string_view has a null data pointer, which SQLite's own blob binding would store
    // as NULL; the wrapper must keep it an empty value.
    insert->bindBlob(5, std::string_view());
    ASSERT_TRUE(insert->run());

    // The columns are picked by name with b before n, so index 4 is the blob and 5 the NULL
    // column. Sorting by rowid returns the rows in insertion order.
    auto select = db->prepare("SELECT i, big, d, s, b, n FROM t ORDER BY rowid");
    ASSERT_EQ(select->step(), Statement::Step::Row);
    EXPECT_EQ(select->columnCount(), 6);
    EXPECT_EQ(select->columnName(1), "big");
    EXPECT_EQ(select->columnInt(0), -42);
    EXPECT_EQ(select->columnInt64(1), big);
    // Exact comparison is right here: SQLite stores REAL as the same 8-byte floating-point number.
    EXPECT_EQ(select->columnDouble(2), third);
    EXPECT_EQ(select->columnText(3), std::string("Zoë \0 after NUL", 16));
    EXPECT_EQ(select->columnBlob(4), blob);
    EXPECT_TRUE(select->isNull(5));
    EXPECT_FALSE(select->isNull(4));
    ASSERT_EQ(select->step(), Statement::Step::Row);
    EXPECT_FALSE(select->isNull(3));
    EXPECT_FALSE(select->isNull(4));
    EXPECT_TRUE(select->isNull(0));
    EXPECT_EQ(select->columnText(3), "");
    EXPECT_EQ(select->step(), Statement::Step::Done);
}

TEST_F(DatabaseTest, ErrorsCarrySqlitesMessage) {
    auto db = openCreate(dir_ / "db.sqlite");
    storage::SqlStatus status;
    EXPECT_FALSE(db->prepare("SELECT * FROM Fonts", &status));
    EXPECT_EQ(status.code, SQLITE_ERROR);
    // The full text is compared, so a wrapper that adds a prefix or its own wording fails here.
    EXPECT_EQ(status.message, "no such table: Fonts");

    auto syntax = db->exec("CREATE TABLE (");
    EXPECT_EQ(syntax.code, SQLITE_ERROR);
    EXPECT_NE(syntax.message.find("syntax error"), std::string::npos) << syntax.message;
    ASSERT_TRUE(db->exec("CREATE TABLE f(name TEXT UNIQUE)"));
    ASSERT_TRUE(db->exec("INSERT INTO f VALUES('a')"));
    auto dup = db->prepare("INSERT INTO f VALUES(?)");
    dup->bindText(1, "a");
    // The duplicate is found when the statement runs, not when it is prepared, so the error comes
    // from step() and lastStatus().
    EXPECT_EQ(dup->step(), Statement::Step::Error);
    EXPECT_EQ(dup->lastStatus().message, "UNIQUE constraint failed: f.name");
    EXPECT_FALSE(dup->bindInt(9, 1));  // no such parameter

    auto ro = Database::open(dir_ / "db.sqlite", Mode::ReadOnly);
    ASSERT_TRUE(ro);
    auto write = ro->exec("INSERT INTO f VALUES('b')");
    EXPECT_FALSE(write);
    EXPECT_EQ(write.message, "attempt to write a readonly database");
}

TEST_F(DatabaseTest, TransactionsCommitOrRollBack) {
    auto db = openCreate(dir_ / "db.sqlite");
    ASSERT_TRUE(db->exec("CREATE TABLE t(x INTEGER)"));
    // Prepares a fresh statement per call and drops it on return, so no open read lingers into the
    // next transaction.
    auto count = [&] {
        auto st = db->prepare("SELECT count(*) FROM t");
        st->step();
        return st->columnInt(0);
    };
    // Three outcomes are checked: returning false rolls back, an exception rolls back and still
    // reaches the caller, and returning true commits. The count goes 0, 0, 1.
    auto rolledBack = db->transaction([&] {
        db->exec("INSERT INTO t VALUES(1)");
        return false;
    });
    EXPECT_FALSE(rolledBack);
    EXPECT_EQ(count(), 0);
    EXPECT_THROW(db->transaction([&]() -> bool {
        db->exec("INSERT INTO t VALUES(1)");
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(db->transaction([&] { return db->exec("INSERT INTO t VALUES(1)").ok(); },
                                Database::TransactionKind::Exclusive));
    EXPECT_EQ(count(), 1);
}

TEST_F(DatabaseTest, BusyTimeOutWaitsForTheOtherConnection) {
    auto a = openCreate(dir_ / "db.sqlite");
    auto b = openCreate(dir_ / "db.sqlite");
    ASSERT_TRUE(a->exec("CREATE TABLE t(x INTEGER)"));
    // IMMEDIATE takes the write lock at once, so the other connection is blocked until COMMIT.
    ASSERT_TRUE(a->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(a->exec("INSERT INTO t VALUES(1)"));

    b->setBusyTimeout(0.05);
    auto refused = b->exec("INSERT INTO t VALUES(2)");
    EXPECT_EQ(refused.code & 0xff, SQLITE_BUSY);
    EXPECT_EQ(refused.message, "database is locked");

    // Ten seconds leaves ample room for the lock to be released after 100 ms, so the insert should
    // wait and then succeed.
    b->setBusyTimeout(10);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        a->exec("COMMIT");
    });
    EXPECT_TRUE(b->exec("INSERT INTO t VALUES(2)"));
    releaser.join();
    auto st = b->prepare("SELECT sum(x) FROM t");
    st->step();
    // 1 from the first connection plus 2 from the second. Had the refused insert been written as
    // well, the sum would be 5.
    EXPECT_EQ(st->columnInt(0), 3);
}

TEST_F(DatabaseTest, OneConnectionServesSeveralThreads) {
    auto db = openCreate(dir_ / "db.sqlite");
    ASSERT_TRUE(db->exec("CREATE TABLE t(thread INTEGER, n INTEGER)"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([db, t] {
            for (int n = 0; n < 50; ++n) {
                // Each round prepares its own statement, so the threads share the connection but
                // not their bindings.
                auto st = db->prepare("INSERT INTO t VALUES(?, ?)");
                st->bindInt(1, t);
                st->bindInt(2, n);
                EXPECT_TRUE(st->run());
            }
        });
    for (auto& th : threads) th.join();
    // n stays below 1000, so thread * 1000 + n differs for each pair (thread 3, n 49 gives 3049).
    // Two counts of 200 mean that no row was lost, doubled or mixed up between threads.
    auto st = db->prepare("SELECT count(*), count(DISTINCT thread * 1000 + n) FROM t");
    st->step();
    EXPECT_EQ(st->columnInt(0), 200);
    EXPECT_EQ(st->columnInt(1), 200);
}

TEST_F(DatabaseTest, StatementKeepsItsConnectionAlive) {
    auto db = openCreate(dir_ / "db.sqlite");
    db->exec("CREATE TABLE t(x); INSERT INTO t VALUES(7)");
    auto st = db->prepare("SELECT x FROM t");
    // Drops the test's own reference; the statement has to hold the connection open for the step
    // below to work.
    db.reset();
    ASSERT_EQ(st->step(), Statement::Step::Row);
    EXPECT_EQ(st->columnInt(0), 7);
}

}  // namespace
