#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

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

    // Presets: "large" (these defaults, a busy shop after three years),
    // "small" (one tenth of it), "minimarket" (a minimarket or wholesale
    // grocer: 100,000 products, 10,000 of them with three variants, about two
    // million movements) and "decade" (the large catalog after ten years:
    // 833,000 sales with 2.5 million lines, about 2.9 million movements). Each
    // is written the same, byte for byte, on every run.
    // The size of a preset by its name, or nothing for an unknown name.
    static std::optional<ShopSize> preset(const QString &name);
    static QStringList presetNames();
};

// Seconds spent on the stages of writing a shop.
struct GenerationTimes
{
    double rows = 0;
    // Building the speed indexes over the finished rows: what the first open of
    // a shop's file costs once, when it was written before they existed.
    double speedIndexes = 0;
    // Building the stock balances and the search index: what the first open
    // of a file written before them costs once.
    double derivedData = 0;
};

// Writes a schema-5 database at `path` (which must not exist yet) through the
// program's own schema code. Deterministic: the same size gives the same rows,
// ids included, on every run.
GenerationTimes generateShop(const QString &path, const ShopSize &size);

// The moment the generated history ends: the newest sale is at most an hour
// after it. Reports and slow movers are measured as if today were this day.
QDateTime shopEnd();

// The code of the n-th plain product, as a scanner would type it.
QString productSku(int index);

} // namespace warmika::bench
