// Time from opening a table to the first rows painted in the data grid, off screen; optionally
// also the time to pull every remaining row through the grid's model ("last" of the navigator).
//
//   bench_firstrows "<ADO connection string>" <table> [all]
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "common/zu_init.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace {

// Notes the first paint of the grid that shows rows, once that paint is done.
class FirstRowsPaint : public QObject {
public:
    FirstRowsPaint(const TDataGridModel &model, const QElapsedTimer &clock) : m_model(model), m_clock(clock) {}
    qint64 elapsed = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_model.rowCount() > 0 && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                elapsed = m_clock.elapsed();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const TDataGridModel &m_model;
    const QElapsedTimer &m_clock;
    bool m_seen = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s \"<ADO connection string>\" <table> [all]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FormatSettings = Zu_DefaultFormatSettings();
    try {
        // The connection is made before, as the main window makes it at start.
        DbConnection connection;
        connection.setConnectionString(QString::fromLocal8Bit(argv[1]));
        connection.open();

        TDataGridModel model;
        TDBGrid grid;
        grid.setGridModel(&model);
        grid.resize(1200, 800);
        grid.show();
        QCoreApplication::processEvents();

        DbDataset table(DbDataset::Table);
        table.setConnection(&connection);
        table.setTableName(QString::fromLocal8Bit(argv[2]));
        model.setDataset(&table);

        QElapsedTimer clock;
        FirstRowsPaint watch(model, clock);
        grid.viewport()->installEventFilter(&watch);
        clock.start();
        table.open();
        QApplication::exec();
        std::printf("first rows painted: %lld ms (%d rows in the grid, %d columns)\n",
                    static_cast<long long>(watch.elapsed), model.rowCount(), model.columnCount());

        if (argc > 3 && QByteArray(argv[3]) == "all") {
            clock.restart();
            model.last();
            std::printf("all rows pulled: %lld ms (%d rows)\n", static_cast<long long>(clock.elapsed()),
                        model.rowCount());
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
