#pragma once

#include <QDateTime>
#include <QString>

namespace warmika::bench {

// How big a shop to write.
struct ShopSize
{
    int categories = 40;
    int products = 20000;
    int productsWithVariants = 2000; // three variants each
    int sales = 250000;
    int lines = 750000;
    int customers = 5000;
    int purchases = 150000;
    int adjustments = 50000;
    int stockTakes = 26000;
    int years = 3;

    static ShopSize large() { return {}; }
    // One tenth of everything, for quick runs.
    static ShopSize small();
};

// Seconds spent on the two stages of writing a shop.
struct GenerationTimes
{
    double rows = 0;
    // Building the speed indexes over the finished rows: what the first open of
    // a shop's file costs once, when it was written before they existed.
    double speedIndexes = 0;
};

// Writes a schema-5 database at `path` (which must not exist yet) through the
// program's own schema code. Deterministic: the same size gives the same rows.
GenerationTimes generateShop(const QString &path, const ShopSize &size);

// The moment the generated history ends: the newest sale is at most an hour
// after it. Reports and slow movers are measured as if today were this day.
QDateTime shopEnd();

// The code of the n-th plain product, as a scanner would type it.
QString productSku(int index);

} // namespace warmika::bench
