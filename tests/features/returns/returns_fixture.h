/*
 * Sets up the state that a return or void test starts from, and opens the screens it works on. The
 * constructor stocks three products, `sell` stores a sale of them through the repositories, and
 * the receipt that comes back goes to `openReceipt`. `openReturn` then acts on that receipt by
 * keyboard, so the receipt must already be on top. Repository calls are awaited, so their rows are
 * stored before the next step, while screens are waited for and can come back null.
 */
#pragma once

// A window with the program's routes over a real database, a small shop to
// sell from, and the ways a person reaches a sale to undo it: the sales
// history, the receipt, the return screen and the void dialog.
#include "app/app_routes.h"
#include "core/pin_hash.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/receipt/receipt_screen.h"
#include "features/receipt/receipt_undo_actions.h"
#include "features/receipt/receipt_view.h"
#include "features/reports/sales_history_screen.h"
#include "features/returns/reason_picker.h"
#include "features/returns/return_line_row.h"
#include "features/returns/return_lines_section.h"
#include "features/returns/return_screen.h"
#include "features/returns/void_sale_dialog.h"
#include "support/await_future.h"
#include "support/keys.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace warmika::test {

// Null when no widget of the application has the focus.
inline QWidget *focused()
{
    return QApplication::focusWidget();
}

// Tab until `target` has the focus; false when it is never reached.
inline bool tabTo(const QWidget *target)
{
    // The focus is checked before each press, so a target that already has it costs no Tab. The
    // limit of 40 ends the loop when the target is disabled or outside the tab chain.
    for (int i = 0; i < 40 && focused() != target; ++i)
        press(Qt::Key_Tab);
    // Asked again because the loop also ends when the presses run out.
    return focused() == target;
}

struct ReturnsFixture : WindowFixture
{
    // One position of a sale to store. The product is only pointed to, so it must outlive the call
    // to `sell`.
    struct Line
    {
        const Product *product;
        qint64 qty = 1;
        // Left empty, the line sells at the product's own `sellPrice`.
        std::optional<qint64> price{};
    };

    Product teh;
    Product kopi;
    Product beras;

    explicit ReturnsFixture(QSize size = {1280, 800})
        : WindowFixture({.size = size, .routes = appRoutes})
    {
        teh = addProduct(u"Teh Botol Sosro 350 ml", 5000, 3000);
        kopi = addProduct(u"Kopi Susu Gula Aren", 18000, 9000);
        beras = addProduct(u"Beras Pandan Wangi 5 kg", 78000, 65000);
    }

    Product addProduct(const char16_t *name, qint64 price, qint64 cost)
    {
        // Every product opens with 20 units, the base of the stock checks: 2 sold and 1 put back
        // leaves 20 - 2 + 1 = 19.
        return await(context->productRepository().createProduct({.name = QString::fromUtf16(name),
                                                                 .unit = QStringLiteral("pcs"),
                                                                 .costPrice = cost,
                                                                 .sellPrice = price,
                                                                 .openingStock = 20}));
    }

    // A sale as the counter records it, now; answers its receipt.
    Receipt sell(const QList<Line> &lines, PaymentMethod method = PaymentMethod::cash,
                 std::optional<QString> customerId = std::nullopt, qint64 paid = -1)
    {
        SaleRepository::NewSale sale;
        // The counter is raised first and padded to two digits, so the first sale ends its middle
        // part in 101501 and the second in 101502. The date is fixed text and does not follow the
        // clock.
        sale.invoiceNo =
            QStringLiteral("INV-20250201-1015%1-a1b2c3d4").arg(++m_sales, 2, 10, QLatin1Char('0'));
        sale.customerId = customerId;
        sale.paymentMethod = method;
        qint64 total = 0;
        for (const Line &l : lines) {
            const qint64 price = l.price.value_or(l.product->sellPrice);
            sale.items.append({.productId = l.product->id,
                               .name = l.product->name,
                               .price = price,
                               .costPrice = l.product->costPrice,
                               .qty = l.qty});
            total += price * l.qty;
        }
        // Any negative `paid` means paid in full, while 0 is a real amount: nothing paid. A credit
        // sale of 78000 with `paid` 20000 leaves 58000 owed.
        sale.paid = paid < 0 ? total : paid;
        return await(context->saleRepository().createSale(sale));
    }

    QString addCustomer(const QString &name)
    {
        return await(context->customerRepository().createCustomer(name)).id;
    }

    void cashierOnDuty(const QString &ownerPin)
    {
        // An empty PIN leaves the owner's PIN as it was. Otherwise it is stored before the cashier
        // enters.
        if (!ownerPin.isEmpty())
            await(context->settingsRepository().setOwnerPin(ownerPin));
        context->cashierSession().enterAsCashier({QStringLiteral("kasir-ani"),
                                                  QStringLiteral("Ani"),
                                                  hashPin(QStringLiteral("2222")),
                                                  true,
                                                  {},
                                                  {},
                                                  std::nullopt});
    }

    qint64 stockOf(const Product &product)
    {
        return await(context->stockRepository().stockOnHand(product.id));
    }

    // The receipt of a stored sale, opened as the sales history opens it.
    ReceiptScreen *openReceipt(const Receipt &receipt)
    {
        navigator->push(navigator->appRoutes().receiptScreen(receipt, std::nullopt));
        return waitForScreen<ReceiptScreen>();
    }

    // The return screen of the receipt on top, by its key, once the sale is read.
    ReturnScreen *openReturn()
    {
        press(Qt::Key_R, Qt::ControlModifier);
        ReturnScreen *screen = waitForScreen<ReturnScreen>();
        // The screen appears before its sale is read, so rows and amounts can't be relied on until
        // `sale()` has a value. The wait keeps events running; a timeout gives null, like a screen
        // that never came.
        if (screen && !QTest::qWaitFor([&] { return screen->sale().has_value(); }, kWaitMs))
            return nullptr;
        return screen;
    }

    // Fetch the row anew after the screen has read its sale again, instead of keeping the old
    // pointer.
    static ReturnLineRow *lineRow(ReturnScreen *screen, int index)
    {
        return part<ReturnLinesSection>(screen, QStringLiteral("returnLines"))->rows().at(index);
    }

    // Works for the return screen and the void dialog alike, as both hold a `reasonPicker`. The
    // text must match exactly, otherwise the result is null.
    static QPushButton *chip(QWidget *root, const QString &text)
    {
        for (QPushButton *chip :
             part<ReasonPicker>(root, QStringLiteral("reasonPicker"))->chips()) {
            if (chip->text() == text)
                return chip;
        }
        return nullptr;
    }

private:
    int m_sales = 0;
};

} // namespace warmika::test
