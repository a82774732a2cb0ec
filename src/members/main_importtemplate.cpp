// Writes the member import template: a workbook whose one sheet, named like
// the file, carries the captions of the importable member columns in its
// first row, so that a list typed into it maps without any manual choice.
// Run at build time: importtemplate <output .xls>

#include "members/core/import.h"

#include "db/database.h"
#include "db/schema.h"
#include "db/sql.h"
#include "ui/xlswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: importtemplate <file.xls>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const db::OpenResult opened = db::openDatabase(dir.filePath(QStringLiteral("template.db")));
    if (!opened.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error));
        return 1;
    }
    ui::SheetData data;
    try {
        if (!opened.created) db::initialiseDatabase();
        // Card numbers and telephone numbers are texts: a spreadsheet
        // program keeps their leading zeros.
        for (const auto &field : members::importFields()) {
            if (field.first == QLatin1String("hy_bh") || field.first == QLatin1String("hy_tele")
                || field.first == QLatin1String("hy_mobile"))
                data.textColumns.insert(int(data.captions.size()));
            data.captions << field.second;
        }
    } catch (const db::DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    db::closeDatabase();
    data.sheetName = QFileInfo(out).completeBaseName();
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QString failure = ui::writeXls(out, data);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}
