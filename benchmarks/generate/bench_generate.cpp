// "Insert文作成" without the windows: connect, open the table, write the script through the writer.
//
//   bench_generate "<ADO connection string>" <table> <script file>
// Prints the wall time of the generator alone (the whole run is what /usr/bin/time measures).
// The statements take PostgreSQL's literal forms, the database that run.sh fills.
#include "writers/rowwriter.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s \"<ADO connection string>\" <table> <script file>\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        DbConnection connection;
        connection.setConnectionString(QString::fromLocal8Bit(argv[1]));
        connection.open();
        DbDataset table(DbDataset::Table);
        table.setConnection(&connection);
        table.setTableName(QString::fromLocal8Bit(argv[2]));
        table.open();
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<DbCursor> cursor = table.openReader();
        RowScriptOptions options;
        options.Kind = RowDbKind::Postgre;
        options.Table = RowTableSql(table.tableName(), options.Kind);
        for (const DbColumnInfo &column : cursor->columns())
            options.Columns << RowColumnSql(column.name, options.Kind);
        options.SkipNull = true; // "NULL不要" is ticked at start
        options.File = QString::fromLocal8Bit(argv[3]);
        const RowWriteResult result = RowWriteScript(*cursor, options, [](qint64) { return true; });
        if (!result.FailedFile.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", result.FailedFile.toLocal8Bit().constData(), result.Error.toLocal8Bit().constData());
            return 1;
        }
        std::printf("Insert文作成: %lld rows, %lld ms\n", static_cast<long long>(result.Rows), static_cast<long long>(clock.elapsed()));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
