// SQLite files that cannot be written (read-only media, a read-only file) open for browsing: rows read,
// a change is refused, the file stays as it was. The media are real read-only mounts.
#include "dbaccess/db_dataset.h"

#include "common/zu_init.h"
#include "tests/common/filefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

class TestSqliteReadOnly : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormatSettings = Zu_DefaultFormatSettings(); }

    void opensForBrowsing_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("wholeFolder");
        // The program leaves every file it wrote in WAL mode; such a file has no shared-memory file
        // beside it once closed, and read-only media cannot take one.
        QTest::newRow("WAL file on read-only media") << QStringLiteral("WAL") << true;
        QTest::newRow("journal file on read-only media") << QStringLiteral("DELETE") << true;
        QTest::newRow("WAL file that is read-only") << QStringLiteral("WAL") << false;
        QTest::newRow("journal file that is read-only") << QStringLiteral("DELETE") << false;
    }
    void opensForBrowsing()
    {
        QFETCH(QString, journal);
        QFETCH(bool, wholeFolder);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("media"));
        QVERIFY(QDir().mkpath(folder));
        std::optional<TestMount> media;
        if (wholeFolder) {
            media.emplace(TestMount::tmpfs(folder, "size=1m"));
            if (!media->mounted())
                QSKIP(media->refusal().constData());
        }
        const QString file = folder + QStringLiteral("/Read Only #1 100%?.db");
        const QString ado = QStringLiteral("Provider=SQLite;Data Source=") + file;
        {
            DbConnection create;
            create.setConnectionString(ado + QStringLiteral(";FailIfMissing=False"));
            create.open();
            create.executeScript(QStringLiteral("CREATE TABLE \"Mixed Case\"(id INTEGER PRIMARY KEY, \"Name; x\" TEXT);"
                                          "INSERT INTO \"Mixed Case\" VALUES(1, '社員');"
                                          "PRAGMA journal_mode=") + journal);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        const QByteArray before = FileBytes(file);
        if (wholeFolder) {
            QVERIFY(media->makeReadOnly());
        } else {
            media.emplace(TestMount::readOnlyBind(file, file));
            if (!media->mounted())
                QSKIP(media->refusal().constData());
        }

        DbConnection conn;
        conn.setConnectionString(ado);
        QVERIFY_THROWS_NO_EXCEPTION(conn.open());
        {
            DbDataset query;
            query.setConnection(&conn);
            query.setSql(QStringLiteral("SELECT \"Name; x\" FROM \"Mixed Case\""));
            query.open();
            QCOMPARE(query.field(0).asString(), QStringLiteral("社員"));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, conn.execute(QStringLiteral("UPDATE \"Mixed Case\" SET \"Name; x\" = 'x'")));
        conn.close();
        QCOMPARE(FileBytes(file), before);
    }
};

QTEST_MAIN(TestSqliteReadOnly)
#include "test_sqlitereadonly.moc"
