// The demo database a first start creates.
#include "dbaccess/demodb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// Checks that CreateDemoDatabase builds a demo file whose tables refer to each other correctly,
// and that calling it again on an existing file returns true without rebuilding it.
class TestDemoDb : public QObject {
    Q_OBJECT

private slots:
    void createdOnceWithRelatedTables()
    {
        QTemporaryDir dir;
        // ENV does not exist inside the new temporary directory, so the later successful open
        // shows that the call also creates the missing folder.
        const QString path = dir.filePath(QStringLiteral("ENV/demo.db"));
        QVERIFY(CreateDemoDatabase(path));
        // After a successful call, no file with the .new suffix may be left beside the database.
        QVERIFY(!QFile::exists(path + QStringLiteral(".new")));

        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Returns the first column of the first row, or -1 when the statement yields no row.
        auto count = [&db](const char *sql) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return n;
        };
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 5);
        QCOMPARE(count("SELECT count(*) FROM 社員"), 5);
        // Exactly one row of 社員一覧 has no 部署名, so the demo data includes an unmatched case.
        QCOMPARE(count("SELECT count(*) FROM 社員一覧 WHERE 部署名 IS NULL"), 1);
        // foreign_key_check gives one row per broken reference, so -1 (no row at all) means every
        // reference resolves.
        QCOMPARE(count("PRAGMA foreign_key_check"), -1);
        // A second call keeps the user's changes.
        sqlite3_exec(db, "DELETE FROM 作業メモ", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The emptied 作業メモ table is still empty after the second call, so the existing file was
        // kept rather than recreated.
        QVERIFY(CreateDemoDatabase(path));
        QVERIFY(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
        QCOMPARE(count("SELECT count(*) FROM 作業メモ"), 0);
        sqlite3_close(db);
    }

    void connectStringNamesTheFile()
    {
        QCOMPARE(DemoConnectString(QStringLiteral("/w/ENV/demo.db")), QStringLiteral("Provider=SQLite;Data Source=/w/ENV/demo.db"));
    }
};

QTEST_MAIN(TestDemoDb)
#include "test_demodb.moc"
