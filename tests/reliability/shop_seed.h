#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace warmika::test {

// A shop ready for the counter, written through the program's own repositories:
// a set-up computer with an owner PIN, tax on, a QRIS picture, twenty products
// with codes and three customers.
struct SeededShop
{
    static inline const QString kOwnerPin = QStringLiteral("1234");

    struct Item
    {
        QString code;
        qint64 price = 0;
    };
    QList<Item> items;
    QStringList customers;
};

struct SeedOptions
{
    // The twenty products and three customers; without them a set-up
    // computer that has nothing of its own (a second till joining the shop).
    bool catalog = true;
    // The owner account that set the computer up, as the login stores it.
    QString ownerUserId;
};

// Seeds the shop in `dataDir` (the file is made there). Fails the test and
// returns an empty shop when a step fails.
SeededShop seedShop(const QString &dataDir, const SeedOptions &options = {});

// Sales of today in the seeded shop, as the counter records them: 2 to 4
// lines of 1 to 3 units each, with tax, paid in cash, by QRIS or on credit to
// one of the customers (paid 0 to 10.000 now). Answers their invoice numbers;
// fails the test and answers none when a step fails.
QStringList seedSales(const QString &dataDir, int count, quint32 seed);
// Makes the file in `dataDir` (an older shop's, say) the one of a set-up
// computer with the owner PIN of SeededShop, upgraded by the opening; false
// with a failed test.
bool setUpTheComputer(const QString &dataDir);

} // namespace warmika::test
