/*
 * Fills a data folder with a small shop through the program's own repositories. Each public
 * function builds a registry on the folder, awaits its steps one after another, and turns an
 * exception into a test failure with an empty or false result. seedShop writes the settings,
 * products and customers; seedSales draws from those products and customers, so it has to run
 * after them.
 */
#include "reliability/shop_seed.h"

#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/await_future.h"
#include "support/registry_fixture.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika::test {

namespace {

void setUp(SettingsRepository &settings)
{
    await(settings.markDeviceSetup());
    await(settings.setOwnerPin(SeededShop::kOwnerPin));
}

} // namespace

bool setUpTheComputer(const QString &dataDir)
{
    try {
        RegistryFixture registry({.documentsDir = [dataDir] { return dataDir; }});
        AppContext &context = *registry.context;
        setUp(context.settingsRepository());
    } catch (const std::exception &e) {
        // qFail records the failure but does not leave the function, so the return value has to
        // tell the caller.
        QTest::qFail(e.what(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

SeededShop seedShop(const QString &dataDir, const SeedOptions &seed)
{
    SeededShop shop;
    try {
        RegistryFixture registry({.documentsDir = [dataDir] { return dataDir; }});
        AppContext &context = *registry.context;
        SettingsRepository &settings = context.settingsRepository();
        setUp(settings);
        await(settings.set(SettingKeys::kTaxEnabled, u"true"_s));
        await(settings.set(SettingKeys::kTaxRate, u"11"_s));
        await(settings.deviceId());
        if (!seed.ownerUserId.isEmpty())
            await(settings.setOwnerUserId(seed.ownerUserId));
        const QString qris = QDir(dataDir).filePath(u"qris.png"_s);
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::black);
        // The picture is saved before its path goes into the settings, so a failed save leaves no
        // setting pointing at it.
        if (!picture.save(qris))
            throw std::runtime_error("the QRIS picture cannot be written");
        await(settings.set(SettingKeys::kStoreQrisImage, qris));

        // Prices rise from 2,750 for BRG01 to 26,500 for BRG20 and are all even, so half of one is
        // an exact cost price. With seed.catalog false the loop ends at once.
        for (int i = 1; i <= 20 && seed.catalog; ++i) {
            const SeededShop::Item item{u"BRG%1"_s.arg(i, 2, 10, QChar(u'0')),
                                        qint64(1500 + 1250 * i)};
            await(context.productRepository().createProduct({.name = u"Barang %1"_s.arg(i),
                                                             .sku = item.code,
                                                             .unit = u"pcs"_s,
                                                             .costPrice = item.price / 2,
                                                             .sellPrice = item.price}));
            shop.items << item;
        }
        for (const QString &name : {u"Budi"_s, u"Sari"_s, u"Wati"_s}) {
            if (!seed.catalog)
                break;
            await(context.customerRepository().createCustomer(name, u"0812000000"_s));
            shop.customers << name;
        }
    } catch (const std::exception &e) {
        QTest::qFail(e.what(), __FILE__, __LINE__);
        return {};
    }
    return shop;
}

// The same seed over the same product and customer lists gives the same draws, and adding or
// moving a draw changes the sales after it. Neither list may be empty, since an index is drawn
// from each. Proposed invoice numbers start again at 001 on each call.
QStringList seedSales(const QString &dataDir, int count, quint32 seed)
{
    QStringList invoices;
    try {
        RegistryFixture registry({.documentsDir = [dataDir] { return dataDir; }});
        AppContext &context = *registry.context;
        const auto products = await(context.productRepository().getProducts());
        QStringList customerIds;
        // Sorting by rowid keeps the customer order independent of the ids. The list is captured
        // by reference, so the work must be awaited before it is used.
        await(context.database().run([&customerIds](SQLite::Database &db) {
            SQLite::Statement st(db, "SELECT id FROM customers ORDER BY rowid");
            while (st.executeStep())
                customerIds << QString::fromStdString(st.getColumn(0).getString());
        }));
        // Matches the 11 percent that seedShop stores; the setting itself is not read here.
        const TaxSettings tax{true, 11};
        QRandomGenerator rng(seed);
        for (int i = 1; i <= count; ++i) {
            SaleRepository::NewSale sale;
            sale.invoiceNo = u"INV-SEED-%1"_s.arg(i, 3, 10, QChar(u'0'));
            qint64 subtotal = 0;
            // bounded(3) gives 0 to 2, so a sale gets 2 to 4 lines of 1 to 3 units each. The same
            // product can be drawn for more than one line.
            for (int line = 2 + int(rng.bounded(3)); line > 0; --line) {
                const Product &p = products.at(int(rng.bounded(qsizetype(products.size()))));
                const qint64 qty = 1 + rng.bounded(3);
                sale.items.append({.productId = p.id,
                                   .name = p.name,
                                   .sku = p.sku,
                                   .price = p.sellPrice,
                                   .costPrice = p.costPrice,
                                   .qty = qty});
                subtotal += p.sellPrice * qty;
            }
            sale.tax = tax.taxFor(subtotal);
            switch (rng.bounded(3)) {
            case 0:
                sale.paid = subtotal + sale.tax;
                break;
            case 1:
                sale.paymentMethod = PaymentMethod::qris;
                sale.paid = subtotal + sale.tax;
                break;
            default:
                sale.paymentMethod = PaymentMethod::credit;
                sale.customerId = customerIds.at(int(rng.bounded(qsizetype(customerIds.size()))));
                // Pays 0, 5,000 or 10,000 up front. Most totals are higher, but two single units
                // at 2,750 make a subtotal of 5,500, so a credit sale does not necessarily leave a
                // debt.
                sale.paid = qint64(rng.bounded(3)) * 5000;
            }
            // Keeps the number that createSale returns rather than the one proposed above.
            invoices << await(context.saleRepository().createSale(sale)).invoiceNo;
        }
    } catch (const std::exception &e) {
        QTest::qFail(e.what(), __FILE__, __LINE__);
        return {};
    }
    return invoices;
}

} // namespace warmika::test
