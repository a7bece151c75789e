#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace warmika {

struct Customer;
struct Receipt;
struct ShiftReport;

// How one area opens another area's screen. A feature never includes another
// feature's files: it asks the navigator for a route here, and src/app
// (app/app_routes.cpp) fills every route in. Tests put stand-ins in with
// Navigator::setAppRoutes. An empty route means "not available": check it.
//
//     if (const auto &receipt = m_navigator.appRoutes().receiptScreen)
//         m_navigator.push(receipt(sold, phone));
struct AppRoutes
{
    // People and sign-in.
    std::function<QWidget *()> userSelection;
    // The counter, opened after a correct PIN.
    std::function<QWidget *()> cashierScreen;
    // "Ganti Pengguna" on the counter: a sheet over it.
    std::function<void()> switchUser;
    // Signs the owner's account out of the backend; the flows wait for it.
    std::function<QFuture<void>()> signOut;
    // "Keluar dari akun" at the foot of the user-selection screen.
    std::function<QWidget *(QWidget *screen)> logoutButton;
    // The owner's logout from the drawer: asks, logs out, shows the first
    // screen; `host` is the screen the drawer was opened on.
    std::function<void(QWidget *host)> ownerLogout;

    // The counter's side drawer for the owner; calling `close` hides it again.
    std::function<QWidget *(std::function<void()> close)> ownerDrawer;
    // The customer picker sheet: the chosen customer, or nothing.
    std::function<QFuture<std::optional<Customer>>()> pickCustomer;
    // A finished sale's receipt; `phone` fills the WhatsApp prompt.
    std::function<QWidget *(const Receipt &receipt, const std::optional<QString> &phone)>
        receiptScreen;
    // Undoing a stored sale. The return screen: push it with
    // pushForResult<Receipt>; it closes with the refund's receipt ("Struk
    // Retur"), or nothing when the person left. The void: asks and answers the
    // voided sale's receipt, or nothing.
    std::function<QWidget *(const QString &saleId)> saleReturn;
    std::function<QFuture<std::optional<Receipt>>(const QString &saleId)> voidSale;

    // The owner's management screens, opened from the drawer. The next areas
    // (stock, customers, sales history, reports, store settings, cashiers)
    // add theirs here, fill them in app/app_routes.cpp, and the drawer lists
    // an entry for each route that is set.
    std::function<QWidget *()> productList;
    std::function<QWidget *()> customerList;
    // "Riwayat Penjualan" and "Laporan".
    std::function<QWidget *()> salesHistory;
    std::function<QWidget *()> reports;
    std::function<QWidget *()> updateInfo;
    std::function<QWidget *()> cashierManagement;
    std::function<QWidget *()> storeSettings;
    // The owner PIN block the store settings show under "Keamanan".
    std::function<QWidget *()> ownerPinSection;
    // The record of cash drawer openings without a sale ("Printer Struk").
    std::function<QWidget *()> drawerOpenings;

    // Shifts: the counter's shift menu (F11), shown over it (the sheet's
    // content comes back, to close it again); a shift's "Laporan X" or
    // "Laporan Z" on its own screen; the past Z reports.
    std::function<QWidget *()> shiftMenu;
    std::function<QWidget *(const ShiftReport &report)> shiftReport;
    std::function<QWidget *()> zReports;

    // Stock: the stock menu ("Kelola Stok" on the product list) and the
    // low-stock list (also reached from the stock report).
    std::function<QWidget *()> stockMenu;
    std::function<QWidget *()> lowStock;

    // Filling an empty catalog from the counter: the product form for a new
    // product, and the import of a CSV file (the file, then its preview).
    std::function<QWidget *()> newProduct;
    std::function<void()> importProducts;
};

} // namespace warmika
