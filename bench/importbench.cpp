// The member import of a large sheet, timed as the wizard runs it: the
// preview of every row, then the import, one transaction per member, into a
// fresh copy of a club on the disk (the original stays untouched). The sheet
// is generated: named rows with a card number, sex, points, dates, phone
// numbers and coaches and consultants of whom some are new to the club.
//
//   importbench --db FILE [--rows N] [--runs N] [--manual-numbers]
//                      copies FILE beside itself for every run
//   importbench --db postgresql://...   imports into that (throwaway) database
//   importbench [--rows N]             a new club in a temporary folder
//   importbench --read FILE            reads a member list as the wizard opens
//                                      it; prints its size or the refusal and
//                                      the peak memory (for hostile files)
//
// Prints each run's time and the target: 10,000 rows in 10 s.
#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "members/core/import.h"
#include "members/core/importsheet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

const double TargetSeconds = 10.0;
const int TargetRows = 10000;

members::Sheet generatedSheet(int rows)
{
    members::Sheet sheet;
    QHash<QString, int> columnOf;
    for (const auto &[field, caption] : members::importFields()) {
        columnOf.insert(field, int(sheet.headers.size()));
        sheet.headers << caption;
    }
    static const char *const family = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗";
    static const char *const given = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平";
    const QString families = QString::fromUtf8(family), givens = QString::fromUtf8(given);
    for (int r = 0; r < rows; ++r) {
        QStringList cells(sheet.headers.size());
        const auto set = [&](const char *field, const QString &value) {
            const int c = columnOf.value(QLatin1String(field), -1);
            if (c >= 0) cells[c] = value;
        };
        set("hy_bh", QStringLiteral("IM%1").arg(r + 1, 6, 10, QLatin1Char('0')));
        set("hy_name", QString(families.at(r % families.size())) + givens.at((r / 7) % givens.size())
                           + givens.at((r / 3) % givens.size()));
        set("hy_sex", r % 3 == 0 ? QStringLiteral("女") : QStringLiteral("男"));
        set("hy_jrrq", QDate(2024, 1, 1).addDays(r % 700).toString(QStringLiteral("yyyy-MM-dd")));
        set("hy_kkrq", QDate(2024, 1, 1).addDays(r % 700).toString(QStringLiteral("yyyy-MM-dd")));
        set("hy_dqrq", QDate(2025, 1, 1).addDays(r % 700).toString(QStringLiteral("yyyy-MM-dd")));
        set("hy_sr", QDate(2000, 1, 1).addDays(r % 365).toString(QStringLiteral("MM-dd")));
        set("hy_jf", QString::number(r % 500));
        set("hy_zhje", QString::number(r % 37 * 10));
        set("hy_zje", QString::number(r % 91 * 100));
        set("hy_mobile", QStringLiteral("139%1").arg(r, 8, 10, QLatin1Char('0')));
        set("hy_jl", QStringLiteral("教练%1").arg(r % 25));
        set("hy_hjgw", QStringLiteral("顾问%1").arg(r % 12));
        set("hy_note", QStringLiteral("导入"));
        sheet.rows << cells;
    }
    return sheet;
}

// The process's processor time so far (user and system), in seconds.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
    double previewSeconds = 0, importSeconds = 0, cpu = 0;
    members::ImportSummary summary;
};

Run importInto(const QString &location, int rows, bool autoNumber)
{
    const db::OpenResult opened = db::openDatabase(location);
    if (!opened.ok) {
        std::fprintf(stderr, "importbench: %s\n", qPrintable(opened.error));
        std::exit(1);
    }
    Run run;
    const members::Sheet sheet = generatedSheet(rows);
    const QHash<QString, int> columns = members::mappedColumns(members::mapHeaders(sheet.headers));
    members::ImportRequest request;
    request.cardType = db::getScalar(QStringLiteral("select hk_sn from cy_hyklx order by id limit 1"));
    request.autoNumber = autoNumber;
    request.today = QDate::currentDate();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const QVector<members::PreviewRow> preview = members::buildPreview(sheet, columns, autoNumber, true);
    run.previewSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    run.summary = members::importMembers(sheet, columns, preview, request);
    run.importSeconds = timer.nsecsElapsed() / 1e9;
    run.cpu = cpuSeconds() - cpuBefore;
    db::closeDatabase();
    return run;
}

void removeFile(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read") {
        QElapsedTimer timer;
        timer.start();
        const members::SheetResult read = members::readSheet(QString::fromLocal8Bit(argv[2]));
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        if (read.error.isEmpty())
            std::printf("%lld columns, %lld rows", qint64(read.sheet.headers.size()), qint64(read.sheet.rows.size()));
        else
            std::printf("refused: %s", qPrintable(read.error));
        std::printf(" in %.2f s, peak memory %.1f MB\n", timer.elapsed() / 1000.0, usage.ru_maxrss / 1024.0);
        return 0;
    }
    QString source;
    int rows = TargetRows, runs = 1;
    bool autoNumber = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--db" && i + 1 < argc) source = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--rows" && i + 1 < argc) rows = std::max(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--runs" && i + 1 < argc) runs = std::max(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--manual-numbers") autoNumber = false;
        else {
            std::fprintf(stderr, "usage: importbench [--db FILE|ADDRESS] [--rows N] [--runs N] [--manual-numbers]\n");
            return 2;
        }
    }
    const bool server = !source.isEmpty() && db::isServerAddress(source);
    if (!source.isEmpty() && !server && !QFile::exists(source)) {
        std::fprintf(stderr, "importbench: no club at %s\n", qPrintable(source));
        return 2;
    }
    QTemporaryDir scratch(QDir::currentPath() + QStringLiteral("/importbench-XXXXXX"));
    const double target = TargetSeconds * rows / TargetRows;
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QString location;
        if (server) {
            location = source;
        } else if (source.isEmpty()) {
            location = scratch.filePath(QStringLiteral("club%1.db").arg(r));
        } else {
            // A copy beside the club, on the same disk; synced before the
            // run so that its own writes are what the run measures.
            location = source + QStringLiteral(".import%1.db").arg(r);
            removeFile(location);
            if (!QFile::copy(source, location)) {
                std::fprintf(stderr, "importbench: cannot copy %s\n", qPrintable(source));
                return 1;
            }
            QFile::setPermissions(location, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            std::fflush(stdout);
            std::system("sync");
        }
        const Run run = importInto(location, rows, autoNumber);
        if (!server && !source.isEmpty()) removeFile(location);
        times.push_back(run.previewSeconds + run.importSeconds);
        // The processor time tells the run's own work apart from the wait
        // for a machine others share.
        std::printf("run %d: preview %.2f s, import %.2f s, processor %.2f s (%d imported, %d failed, %d cancelled)\n",
                    r + 1, run.previewSeconds, run.importSeconds, run.cpu, run.summary.imported, run.summary.failed,
                    run.summary.cancelled);
        if (run.summary.imported != rows) {
            std::fprintf(stderr, "importbench: not every row was imported\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("\n%-28s %10s %10s\n", "path", "median", "target");
    std::printf("%-28s %8.2f s %8.2f s  %s\n", qPrintable(QLocale(QLocale::English).toString(rows) + QStringLiteral(" rows imported")), median,
                target, median <= target ? "ok" : "OVER");
    return 0;
}
