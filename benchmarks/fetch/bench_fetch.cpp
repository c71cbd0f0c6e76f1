// Fetches a large PostgreSQL result through the data-access layer, keeping every row in the
// dataset, to be timed beside psql (see README.md).
//   bench_fetch setup          creates bench_rows: 1,000,000 rows of 10 mixed columns
//   bench_fetch fetch [LIMIT]  opens SELECT * FROM bench_rows (at most LIMIT rows) and reads it all
//   bench_fetch fetch-odbc [LIMIT]  the same through the PostgreSQL ODBC driver ("PostgreSQL Unicode")
// The server comes from LEDGRIN_PG_HOST, _PORT, _USER, _PASSWORD and _DB.
#include "dbaccess/db_dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

QString connectionString(bool odbc)
{
    if (odbc)
        return QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
            .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"),
                 qEnvironmentVariable("LEDGRIN_PG_DB"), qEnvironmentVariable("LEDGRIN_PG_USER"),
                 qEnvironmentVariable("LEDGRIN_PG_PASSWORD"));
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Location=%3;User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"),
             qEnvironmentVariable("LEDGRIN_PG_DB"), qEnvironmentVariable("LEDGRIN_PG_USER"),
             qEnvironmentVariable("LEDGRIN_PG_PASSWORD"));
}

const char *const kSetup =
    "DROP TABLE IF EXISTS bench_rows;"
    "CREATE TABLE bench_rows AS SELECT n AS id, n * 7919::bigint AS big, (n % 100000) / 100.0::numeric(12,2) AS amount,"
    " n / 3.0::float8 AS ratio, 'name ' || n AS name, md5(n::text) AS code,"
    " DATE '2000-01-01' + (n % 9000) AS day, TIMESTAMP '2020-01-01' + n * INTERVAL '1 minute' AS stamp,"
    " n % 2 = 0 AS flag, CASE WHEN n % 5 = 0 THEN NULL ELSE n % 1000 END AS maybe"
    " FROM generate_series(1, 1000000) n;"
    "ALTER TABLE bench_rows ADD PRIMARY KEY (id); ANALYZE bench_rows";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool odbc = args.value(1) == QLatin1String("fetch-odbc");
    if (args.size() < 2 || (args[1] != QLatin1String("setup") && args[1] != QLatin1String("fetch") && !odbc)) {
        std::fprintf(stderr, "usage: bench_fetch setup | fetch [LIMIT] | fetch-odbc [LIMIT]\n");
        return 2;
    }
    try {
        DbConnection conn;
        conn.setConnectionString(connectionString(odbc));
        conn.open();
        if (args[1] == QLatin1String("setup")) {
            conn.executeScript(QString::fromLatin1(kSetup));
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM bench_rows"));
        q.setMaxRecords(args.size() > 2 ? args[2].toLongLong() : 0);
        q.open();
        q.fetchAll();
        const qint64 rows = q.rowsFetched();
        std::printf("%lld rows of %d columns in %lld ms; last id %s\n", static_cast<long long>(rows), q.fieldCount(),
                    static_cast<long long>(timer.elapsed()), qPrintable(q.cellText(rows - 1, 0)));
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
