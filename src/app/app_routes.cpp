/*
 * Fills a table of lambdas, each of which builds a screen or starts a dialog when somebody calls
 * it; nothing is constructed while the table is being filled. Every lambda works on the same
 * application context, and all but sign-out also pass on the same navigator, so the areas share
 * one state and one screen stack. Because the concrete screen classes are named here, an area can
 * open another through the table without including its header.
 */
#include "app/app_routes.h"

#include "data/providers/app_context.h"
#include "data/repositories/auth_repository.h"
#include "features/auth/logout_button.h"
#include "features/auth/owner_logout.h"
#include "features/cashier/cashier_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/customer_picker_sheet.h"
#include "features/people/cashier_management_screen.h"
#include "features/people/owner_pin_section.h"
#include "features/people/switch_user_sheet.h"
#include "features/people/user_selection_screen.h"
#include "features/printer/drawer_openings_screen.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_import_screen.h"
#include "features/products/product_list_screen.h"
#include "features/receipt/receipt_screen.h"
#include "features/reports/reports_screen.h"
#include "features/reports/sales_history_screen.h"
#include "features/reports/shift_report_screen.h"
#include "features/reports/z_reports_screen.h"
#include "features/returns/return_screen.h"
#include "features/returns/void_sale_dialog.h"
#include "features/settings/store_settings_screen.h"
#include "features/shell/owner_drawer.h"
#include "features/shifts/shift_menu_sheet.h"
#include "features/stock/low_stock_screen.h"
#include "features/stock/stock_menu_screen.h"
#include "features/update/update_info_screen.h"
#include "ui/navigator.h"

namespace warmika {

// The lambdas capture by reference, so both the context and the navigator must outlive the
// returned table and every copy made of it. The table itself can be returned by value without
// harm, since nothing in it refers to the local variable.
AppRoutes appRoutes(AppContext &context, Navigator &navigator)
{
    AppRoutes routes;
    routes.userSelection = [&context, &navigator] {
        return new UserSelectionScreen(context, navigator);
    };
    routes.cashierScreen = [&context, &navigator] { return new CashierScreen(context, navigator); };
    // Starts the sheet and returns nothing, so a caller cannot learn from this route how the
    // switch ended.
    routes.switchUser = [&context, &navigator] { SwitchUserSheet::show(context, navigator); };
    // Hands back whatever the repository's signOut() returns, leaving it to the caller to act on
    // the outcome. No screen is changed here.
    routes.signOut = [&context] { return context.authRepository().signOut(); };
    // The widget argument is part of the route's signature but is not used: the button is built
    // from the context and the navigator alone.
    routes.logoutButton = [&context, &navigator](QWidget *) {
        return new LogoutButton(context, navigator);
    };
    // Unlike the logout button above, this route does pass its host on, to the confirmation.
    routes.ownerLogout = [&context, &navigator](QWidget *host) {
        OwnerLogout::confirmAndLogOut(context, navigator, host);
    };

    // The callback arrives by value and is moved into the drawer, so each call gives its drawer a
    // callback of its own.
    routes.ownerDrawer = [&context, &navigator](std::function<void()> close) {
        return new OwnerDrawer(context, navigator, std::move(close));
    };
    // Returns what the picker's show() gives back, so the choice reaches the caller instead of
    // being handled here.
    routes.pickCustomer = [&context, &navigator] {
        return CustomerPickerSheet::show(context, navigator);
    };
    // The receipt and the phone come with each call rather than from the capture, so one route
    // serves any sale; the optional lets a caller say that there is no phone number.
    routes.receiptScreen = [&context, &navigator](const Receipt &receipt,
                                                  const std::optional<QString> &phone) {
        return new ReceiptScreen(context, navigator, receipt, phone);
    };
    routes.saleReturn = [&context, &navigator](const QString &saleId) {
        return new ReturnScreen(context, navigator, saleId);
    };
    routes.voidSale = [&context, &navigator](const QString &saleId) {
        return VoidSaleDialog::ask(context, navigator, saleId);
    };

    routes.productList = [&context, &navigator] {
        return new ProductListScreen(context, navigator);
    };
    routes.customerList = [&context, &navigator] {
        return new CustomerListScreen(context, navigator);
    };
    routes.salesHistory = [&context, &navigator] {
        return new SalesHistoryScreen(context, navigator);
    };
    routes.reports = [&context, &navigator] { return new ReportsScreen(context, navigator); };
    routes.updateInfo = [&context, &navigator] { return new UpdateInfoScreen(context, navigator); };
    routes.cashierManagement = [&context, &navigator] {
        return new CashierManagementScreen(context, navigator);
    };
    routes.storeSettings = [&context, &navigator] {
        return new StoreSettingsScreen(context, navigator);
    };
    routes.ownerPinSection = [&context, &navigator] {
        return new OwnerPinSection(context, navigator);
    };
    routes.drawerOpenings = [&context, &navigator] {
        return new DrawerOpeningsScreen(context, navigator);
    };
    routes.shiftMenu = [&context, &navigator] { return ShiftMenuSheet::show(context, navigator); };
    routes.shiftReport = [&context, &navigator](const ShiftReport &report) {
        return new ShiftReportScreen(context, navigator, report);
    };
    routes.zReports = [&context, &navigator] { return new ZReportsScreen(context, navigator); };
    routes.stockMenu = [&context, &navigator] { return new StockMenuScreen(context, navigator); };
    routes.lowStock = [&context, &navigator] { return new LowStockScreen(context, navigator); };
    routes.newProduct = [&context, &navigator] {
        return new ProductFormScreen(context, navigator);
    };
    // Does not return a screen as the neighbouring routes do: the import begins with its own pick
    // step, and whatever follows is left to that function.
    routes.importProducts = [&context, &navigator] {
        ProductImportScreen::pickAndPreview(context, navigator);
    };
    return routes;
}

} // namespace warmika
