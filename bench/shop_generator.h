#pragma once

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

// Writes a schema-5 database at `path` (which must not exist yet) through the
// program's own schema code. Deterministic: the same size gives the same file.
void generateShop(const QString &path, const ShopSize &size);

// The code of the n-th plain product, as a scanner would type it.
QString productSku(int index);

} // namespace warmika::bench
