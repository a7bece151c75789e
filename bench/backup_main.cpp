// Times backups on a generated shop: how long one step of the copy holds the
// database worker (what a sale can wait at most), a sale's time while a backup
// runs beside the same sale with none, and a whole backup as the program makes
// it beside a bare online backup of the same file. Prints one table.

#include "bench_shop.h"
#include "event_spin.h"
#include "machine_load.h"

#include "core/clock.h"
#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/online_backup.h"
#include "data/providers/app_context.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/sale_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::bench;

namespace {

using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

struct Spread
{
    size_t count = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
    double total = 0;
};

Spread spreadOf(std::vector<double> ms)
{
    Spread s;
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    s.count = ms.size();
    s.median = ms[ms.size() / 2];
    s.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    s.max = ms.back();
    for (const double v : ms)
        s.total += v;
    return s;
}

void row(const char *name, const Spread &s)
{
    std::printf("| %s | %zu | %.3f | %.3f | %.3f | %.1f |\n", name, s.count, s.median, s.p99, s.max,
                s.total);
}

// Each step of a bare copy, as the worker runs them: `pages` pages per step.
std::vector<double> stepTimes(SQLite::Database &source, const QString &target, int pages)
{
    QFile::remove(target);
    std::vector<double> times;
    {
        OnlineBackup copy(source, target);
        for (;;) {
            const Steady::time_point start = Steady::now();
            const bool more = copy.step(pages);
            times.push_back(msSince(start));
            if (!more)
                break;
        }
        copy.close();
    }
    QFile::remove(target);
    return times;
}

// 10-line sales one after another, each timed until the GUI thread has its
// answer, for as long as `more(n)` says.
std::vector<double> saleTimes(BenchShop &shop, int first, const std::function<bool(int)> &more)
{
    SaleRepository &sales = shop.context().saleRepository();
    std::vector<double> times;
    for (int n = 0; more(n); ++n) {
        const Steady::time_point start = Steady::now();
        (void)await(sales.createSale(shop.saleOf(10, first + n)));
        times.push_back(msSince(start));
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QString dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shop=", 7) == 0)
            dir = QString::fromLocal8Bit(argv[i] + 7);
    }
    if (dir.isEmpty()) {
        std::printf("warmika-bench-backup --shop=DIR\n"
                    "  DIR holds warmika.sqlite (see warmika-bench-generate); the backups go\n"
                    "  to DIR/%s and the run's sales stay in the file.\n",
                    qPrintable(BackupRepository::kDefaultFolderName));
        return 2;
    }
    try {
        BenchShop shop(dir, {});
        const qint64 size = QFileInfo(shop.filePath()).size();
        std::printf("shop: %s (%.0f MB), load average %s\n\n", qPrintable(shop.filePath()),
                    double(size) / (1024.0 * 1024.0), qPrintable(loadAverage()));
        std::printf("| case | n | median ms | p99 ms | max ms | total ms |\n"
                    "|---|---:|---:|---:|---:|---:|\n");

        // One step of the copy: what a sale waits at most behind a backup.
        const QString scratch = QDir(dir).filePath(u"bench-step.sqlite"_s);
        row("backup_step (64 pages)",
            spreadOf(stepTimes(shop.bare(), scratch, BackupRepository::kPagesPerStep)));

        // A 10-line sale with no backup, then the same while one runs.
        const Spread idle = spreadOf(saleTimes(shop, 0, [](int n) { return n < 200; }));
        row("sale_10_lines idle", idle);
        BackupRepository &backups = shop.context().backupRepository();
        const Steady::time_point started = Steady::now();
        const QFuture<BackupEntry> running = backups.backUp();
        // Split by where the backup was when the sale started: copying in
        // steps on the worker (progress below 80), or checking and syncing
        // its finished copy on its own thread.
        std::vector<int> progressAtStart;
        const std::vector<double> during =
            saleTimes(shop, 1000, [&running, &progressAtStart](int n) {
                if (n > 0 && running.isFinished())
                    return false;
                progressAtStart.push_back(running.progressValue());
                return true;
            });
        (void)await(running);
        const double oursWhileSelling = msSince(started);
        std::vector<double> copying;
        std::vector<double> finishing;
        for (size_t i = 0; i < during.size(); ++i)
            (progressAtStart[i] < 80 ? copying : finishing).push_back(during[i]);
        row("sale_10_lines during backup: copy steps", spreadOf(copying));
        row("sale_10_lines during backup: check and sync", spreadOf(finishing));

        // A whole backup, as the program makes it, alone.
        Steady::time_point start = Steady::now();
        (void)await(backups.backUp());
        const double ours = msSince(start);
        // The same file copied bare in one step and checked.
        start = Steady::now();
        QFile::remove(scratch);
        {
            OnlineBackup copy(shop.bare(), scratch);
            while (copy.step(-1)) {
            }
            copy.close();
        }
        (void)BackupFileCheck::verify(scratch);
        const double bare = msSince(start);
        QFile::remove(scratch);
        std::printf("| backup_whole ours | 1 | %.1f | | | |\n", ours);
        std::printf("| backup_whole ours, while selling | 1 | %.1f | | | |\n", oursWhileSelling);
        std::printf("| backup_whole bare (one step, checked) | 1 | %.1f | | | |\n", bare);
        std::printf("\nratio ours / bare %.2f; load average at the end %s\n", ours / bare,
                    qPrintable(loadAverage()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
