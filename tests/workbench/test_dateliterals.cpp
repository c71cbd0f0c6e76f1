// The date buttons' literals run through real databases: the date and time must come back whole.
#include "common/zu_init.h"
#include "dbaccess/db_dataset.h"
#include "workbench/fmemo.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

class TestDateLiterals : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A fixed UTC instant with non-zero hours, minutes and seconds, so a literal that lost or
    // shifted any part of the time would fail the comparisons below.
    const QDateTime m_now{QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC};

    // Runs `sql` on `conn` and returns the first column of the opened result as a string; every
    // check in this class reads its answer through this helper.
    QString scalar(DbConnection &conn, const QString &sql)
    {
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }

private slots:
    // Resets the global format settings before any literal is built, so every test starts from the
    // same settings.
    void initTestCase() { FormatSettings = Zu_DefaultFormatSettings(); }

    // FailIfMissing=False lets SQLite create the database file inside the temporary folder. The
    // third argument of MemoDateLiteral selects date and time (true) or the date alone (false), as
    // the expected results show.
    void sqlite()
    {
        DbConnection conn;
        conn.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                                 + m_dir.filePath(QStringLiteral("d.db")));
        conn.open();
        QCOMPARE(scalar(conn, QStringLiteral("SELECT datetime(%1)").arg(MemoDateLiteral(QStringLiteral("SQLITE"), m_now, true))),
                 QStringLiteral("2024-03-05 07:08:09"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT date(%1)").arg(MemoDateLiteral(QStringLiteral("SQLITE"), m_now, false))),
                 QStringLiteral("2024-03-05"));
    }

    void postgres()
    {
        // Runs only when a server host is given in the environment; the other connection values
        // come from the same set of variables.
        if (qEnvironmentVariableIsEmpty("LEDGRIN_PG_HOST"))
            QSKIP("no PostgreSQL test server");
        DbConnection conn;
        conn.setConnectionString(
            QStringLiteral("Provider=PostgreSQL OLE DB Provider;Data Source=%1:%2;Location=%3;User ID=%4;Password=%5")
                .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"),
                     qEnvironmentVariable("LEDGRIN_PG_DB"), qEnvironmentVariable("LEDGRIN_PG_USER"),
                     qEnvironmentVariable("LEDGRIN_PG_PASSWORD")));
        conn.open();
        // Both literals go through the same to_char mask, so the date-only literal must read back
        // at midnight: 00:00:00.
        const QString format = QStringLiteral("SELECT to_char(%1, 'YYYY-MM-DD HH24:MI:SS')");
        QCOMPARE(scalar(conn, format.arg(MemoDateLiteral(QStringLiteral("POSTGRE"), m_now, true))),
                 QStringLiteral("2024-03-05 07:08:09"));
        QCOMPARE(scalar(conn, format.arg(MemoDateLiteral(QStringLiteral("POSTGRE"), m_now, false))),
                 QStringLiteral("2024-03-05 00:00:00"));
    }
};

QTEST_MAIN(TestDateLiterals)
#include "test_dateliterals.moc"
