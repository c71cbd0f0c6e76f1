#pragma once
// The workbook file as libxlsxwriter writes it: under a name beside the target until it is complete,
// so that a failed or dropped file never takes the target's place. The book's sheets go into it in
// their order, each written whole at once.
#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
class ZueWorkBook;

class ZueXlsxFile {
public:
    // ArgConstantMemory: the library writes a sheet's rows out as they come instead of keeping its
    // cells, but each sheet then holds an open temporary file until the end.
    ZueXlsxFile(const ZueWorkBook &ArgBook, bool ArgConstantMemory);
    ~ZueXlsxFile();
    ZueXlsxFile(const ZueXlsxFile &) = delete;
    ZueXlsxFile &operator=(const ZueXlsxFile &) = delete;

    // The number of the book's sheets added so far: their names are fixed.
    int sheetCount() const { return int(m_sheets.size()); }
    // Adds the book's next sheet under its name.
    bool addSheet(QString &ArgError);
    // Writes an added sheet's page settings and cells.
    bool writeSheet(int ArgIndex, QString &ArgError);
    // Closes the file, puts it on disk and then in the target's place.
    bool finish(QString &ArgError);

private:
    class Formats;

    const ZueWorkBook &m_book;
    QString m_part;
    lxw_workbook *m_workbook = nullptr;
    std::unique_ptr<Formats> m_formats;
    std::vector<lxw_worksheet *> m_sheets;
};
