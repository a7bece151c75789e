#include "reliability/shop_seed.h"

#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/await_future.h"

#include <QDir>
#include <QImage>
#include <QTest>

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
        AppContext::Options options;
        options.documentsDir = [dataDir] { return dataDir; };
        AppContext context(std::move(options));
        setUp(context.settingsRepository());
    } catch (const std::exception &e) {
        QTest::qFail(e.what(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

SeededShop seedShop(const QString &dataDir, const SeedOptions &seed)
{
    SeededShop shop;
    try {
        AppContext::Options options;
        options.documentsDir = [dataDir] { return dataDir; };
        AppContext context(std::move(options));
        SettingsRepository &settings = context.settingsRepository();
        setUp(settings);
        await(settings.set(u"tax_enabled"_s, u"true"_s));
        await(settings.set(u"tax_rate"_s, u"11"_s));
        await(settings.deviceId());
        if (!seed.ownerUserId.isEmpty())
            await(settings.setOwnerUserId(seed.ownerUserId));
        const QString qris = QDir(dataDir).filePath(u"qris.png"_s);
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::black);
        if (!picture.save(qris))
            throw std::runtime_error("the QRIS picture cannot be written");
        await(settings.set(u"store_qris_image"_s, qris));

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

} // namespace warmika::test
