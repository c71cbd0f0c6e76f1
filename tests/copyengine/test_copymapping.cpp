// The mapping of a copy from two structures, and the mapping lines of copy-information files on it.
#include "copyengine/copymapping.h"

#include <QtTest>

namespace {

// Structure rows from "No name type digits decimals" texts ("-" for an empty cell).
QList<TStructureRow> structure(const QStringList &ArgRows)
{
    // Each text must hold five cells separated by single blanks, so a name containing a blank
    // can't be given here; "-" stands for an empty cell.
    QList<TStructureRow> rows;
    for (const QString &text : ArgRows) {
        const QStringList cells = text.split(QLatin1Char(' '));
        TStructureRow row;
        // Maps each cell's position to the structure column it fills: number, name, type, digits,
        // decimals.
        for (const auto &[cell, column] : {std::pair{0, CnsRetuNo}, {1, CnsRetuItemName}, {2, CnsRetuKata},
                                          {3, CnsRetuKeta}, {4, CnsRetuDecimal}})
            row[column] = cells[cell] == QLatin1String("-") ? QString() : cells[cell];
        rows << row;
    }
    return rows;
}

// The mapping rows, each as its nine cells joined by "|".
QStringList cells(const QList<TCopyMapRow> &ArgMapping)
{
    QStringList lines;
    for (const TCopyMapRow &row : ArgMapping)
        lines << QStringList(row.begin(), row.end()).join(QLatin1Char('|'));
    return lines;
}

} // namespace

class TestCopyMapping : public QObject {
    Q_OBJECT

private slots:
    void build_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("dest");
        QTest::addColumn<QStringList>("mapping");
        // A matched pair fills the source name, the destination name and type, and puts "写" in the
        // seventh cell.
        QTest::newRow("same columns") << QStringList{"1 ID NUMBER 10 0", "2 名前 VARCHAR2 20 -"}
                                      << QStringList{"1 ID NUMBER 10 0", "2 名前 VARCHAR2 20 -"}
                                      << QStringList{"1|ID||ID|NUMBER||写||", "2|名前||名前|VARCHAR2||写||"};
        // A type difference puts "型" in the seventh cell and a digit difference "桁". A difference
        // in decimals alone, 2 against 4, still gives "写"; the type shown is the destination's.
        QTest::newRow("type, digits, decimals differ")
            << QStringList{"1 A int4 10 0", "2 B varchar 20 -", "3 C numeric 10 2"}
            << QStringList{"1 A int8 19 0", "2 B varchar 30 -", "3 C numeric 10 4"}
            << QStringList{"1|A||A|int8||型||", "2|B||B|varchar||桁||", "3|C||C|numeric||写||"};
        // Rows follow the destination's order Y, X, Z. A matched row takes the source's number, so
        // Y shows 2 and Z shows 1, while X, with no source, keeps its own number 2.
        QTest::newRow("source number, source order")
            << QStringList{"1 Z text - -", "2 Y text - -"} << QStringList{"1 Y text - -", "2 X text - -", "3 Z text - -"}
            << QStringList{"2|Y||Y|text||写||", "2|||X|text||||", "1|Z||Z|text||写||"};
        // Names match only exactly: "id" doesn't match "ID", nor does a quoted "N" match the bare
        // N, so neither row gets a source.
        QTest::newRow("names match exactly") << QStringList{"1 id int4 10 0", "2 \"N\" text - -"}
                                             << QStringList{"1 ID int4 10 0", "2 N text - -"}
                                             << QStringList{"1|||ID|int4||||", "2|||N|text||||"};
        // Destination rows with no number and no name are left out; unmatched B keeps its
        // destination number 4.
        QTest::newRow("unnamed rows packed away") << QStringList{"1 A int4 10 0"}
                                                  << QStringList{"- - - - -", "2 A int4 10 0", "- - - - -", "4 B int4 10 0"}
                                                  << QStringList{"1|A||A|int4||写||", "4|||B|int4||||"};
        // With no source, every destination row is unmatched; with no destination the mapping is
        // empty.
        QTest::newRow("no source") << QStringList{} << QStringList{"1 A int4 10 0"} << QStringList{"1|||A|int4||||"};
        QTest::newRow("no destination") << QStringList{"1 A int4 10 0"} << QStringList{} << QStringList{};
    }
    void build()
    {
        QFETCH(QStringList, source);
        QFETCH(QStringList, dest);
        QFETCH(QStringList, mapping);
        QCOMPARE(cells(BuildCopyMapping(structure(source), structure(dest))), mapping);
    }

    void applyLine_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("mapping");
        const QStringList before{"1|A||A|int4||写||", "2|||B|text||||", "3|||C|text||||"};
        // The line is placed by its destination name B, so it lands on the second row. Its number
        // "9" and type "xx" are not taken, while the other seven items are.
        QTest::newRow("nine items") << QStringList{"9", "A", "n", "B", "xx", "v", "写", "I", "HS"} << true
                                    << QStringList{before[0], "2|A|n|B|text|v|写|I|HS", before[2]};
        // With eight items the line lands on A, and its empty items clear A's source and its "写".
        QTest::newRow("eight items keep the letters")
            << QStringList{"9", "", "", "A", "", "固定 値", "", ""} << true << QStringList{"1|||A|int4|固定 値|||", before[1], before[2]};
        // A seven-item line is rejected and leaves the grid unchanged.
        QTest::newRow("seven items are no mapping line") << QStringList{"9", "A", "", "B", "", "", ""} << false << before;
        // "b" doesn't match "B", so destination names are matched exactly and the grid stays
        // unchanged.
        QTest::newRow("destination not in the grid")
            << QStringList{"9", "A", "", "b", "", "", "写", "", ""} << false << before;
    }
    void applyLine()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, found);
        QFETCH(QStringList, mapping);
        // A fresh grid for each row: A matched, B and C without a source.
        QList<TCopyMapRow> grid =
            BuildCopyMapping(structure({"1 A int4 10 0"}), structure({"1 A int4 10 0", "2 B text - -", "3 C text - -"}));
        QCOMPARE(ApplyCopyMappingLine(grid, items), found);
        QCOMPARE(cells(grid), mapping);
    }
};

QTEST_GUILESS_MAIN(TestCopyMapping)
#include "test_copymapping.moc"
