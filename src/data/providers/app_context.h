#pragma once

#include "core/build_config.h"
#include "core/clock.h"
#include "data/providers/sync_options.h"
#include "platform/platform_services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace warmika {

class AppDatabase;
class AuthRepository;
class BackendClient;
class BackupRepository;
class BackupService;
class CartNotifier;
class CashierRepository;
class Checkout;
class CustomerRepository;
class ProductFilterNotifier;
class PrinterRepository;
class ProductRepository;
class ReceiptPrinter;
class RefundRepository;
class SaleRepository;
class SearchTextNotifier;
class StockRepository;
class SyncRepository;
class SyncService;
class SyncStatus;
class CashierSession;
class ComputedFlag;
class HeldCartsNotifier;
class ReportDateRangeNotifier;
class ReportDeviceFilter;
class ReportPersonNotifier;
class ReportRepository;
class SalesReportCache;
class SettingsRepository;
class ShiftRepository;
class UpdateInfoRepository;

// The registry of shared objects: one per process, created before the first
// screen. Each entry is made on first use and then shared by every screen.
class AppContext : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Where "warmika.sqlite" lives; asked only when the database opens.
        std::function<QString()> documentsDir;
        // The hosted backend's client that start-up made and initialised; when
        // empty, one is made from the build's configuration on first use.
        std::shared_ptr<BackendClient> backendClient;
        // Whether the build carries the backend's address and key; tests set
        // it to cover both kinds of build.
        bool supabaseConfigured = buildconfig::kSupabaseConfigured;
        // What the operating system gives (share, print, pick image, ...).
        PlatformServices platform{};
        // "Now" for work that goes by the calendar (which day's backup is
        // due); tests move it forward.
        Clock clock = nowUtc;
        // The pace of the sharing with the shop's other computers.
        SyncOptions sync{};
    };

    explicit AppContext(Options options, QObject *parent = nullptr);
    ~AppContext() override;

    AppDatabase &database();
    SettingsRepository &settingsRepository();
    CashierRepository &cashierRepository();
    // Who is working now; never stored, so every start is in owner mode.
    CashierSession &cashierSession();
    ReportRepository &reportRepository();
    BackendClient &backendClient();
    AuthRepository &authRepository();
    UpdateInfoRepository &updateInfoRepository();
    ProductRepository &productRepository();
    StockRepository &stockRepository();
    SaleRepository &saleRepository();
    RefundRepository &refundRepository();
    CustomerRepository &customerRepository();
    BackupRepository &backupRepository();
    // The automatic backups and the owner's own, for the whole run; start()
    // it once the window is up.
    BackupService &backupService();
    PrinterRepository &printerRepository();
    // Sharing with the shop's other computers: the file's side, the service
    // (start() it once the window is up) and the state the screens show.
    SyncRepository &syncRepository();
    SyncService &syncService();
    SyncStatus &syncStatus();
    // This computer's shifts, their cash and their Z reports.
    ShiftRepository &shiftRepository();
    // The counter's receipt printer and cash drawer, over the platform's port.
    ReceiptPrinter &receiptPrinter();
    // The sale of the cart: recorded, taken out of the cart, printed.
    Checkout &checkout();

    // Search text and category of the product management list and of the
    // counter's grid: two independent pairs, kept for the whole run.
    ProductFilterNotifier &productFilter();
    ProductFilterNotifier &cashierProductFilter();
    // The search text the customer list and the customer picker share.
    SearchTextNotifier &customerSearch();

    // The counter's one cart and its held carts, in memory for the whole run;
    // both beep through the platform's sounds.
    CartNotifier &cart();
    HeldCartsNotifier &heldCarts();

    // The date range the sales reports share; lives until the program ends.
    ReportDateRangeNotifier &reportDateRange();
    // Which of the shop's computers the reports and the sales history show.
    ReportDeviceFilter &reportDevice();
    // Whose sales the sales reports show; shared like the range.
    ReportPersonNotifier &reportPerson();
    // The sales report of a range, shared by the screens that show it.
    SalesReportCache &salesReports();

    bool isSupabaseConfigured() const { return m_options.supabaseConfigured; }
    const PlatformServices &platform() const { return m_options.platform; }
    // Whether an owner has logged in on this computer ("has_device_setup").
    // The first-screen gate shows what it says; mark it stale after writing it.
    ComputedFlag &deviceSetup();
    // Whether an owner PIN is set; mark it stale after setting or clearing it.
    ComputedFlag &ownerPinSet();

    const Options &options() const { return m_options; }

private:
    // After a restore: what this run keeps from the old file (the cart and
    // held carts with its products, the person on duty, the flags and the
    // chosen categories) is let go; the restored file is read afresh.
    void forgetRunStateAfterRestore();

    Options m_options;
    // Declared first so it is destroyed last: repositories hold a reference to it.
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<SettingsRepository> m_settingsRepository;
    std::unique_ptr<CashierRepository> m_cashierRepository;
    std::unique_ptr<CashierSession> m_cashierSession;
    std::unique_ptr<ReportRepository> m_reportRepository;
    // Before the repositories over it, so it outlives them.
    std::shared_ptr<BackendClient> m_backendClient;
    std::unique_ptr<AuthRepository> m_authRepository;
    std::unique_ptr<UpdateInfoRepository> m_updateInfoRepository;
    std::unique_ptr<ProductRepository> m_productRepository;
    std::unique_ptr<StockRepository> m_stockRepository;
    std::unique_ptr<SaleRepository> m_saleRepository;
    std::unique_ptr<RefundRepository> m_refundRepository;
    std::unique_ptr<CustomerRepository> m_customerRepository;
    std::unique_ptr<BackupRepository> m_backupRepository;
    std::unique_ptr<PrinterRepository> m_printerRepository;
    std::unique_ptr<ShiftRepository> m_shiftRepository;
    std::unique_ptr<ReceiptPrinter> m_receiptPrinter;
    std::unique_ptr<ProductFilterNotifier> m_productFilter;
    std::unique_ptr<ProductFilterNotifier> m_cashierProductFilter;
    std::unique_ptr<SearchTextNotifier> m_customerSearch;
    std::unique_ptr<CartNotifier> m_cart;
    std::unique_ptr<HeldCartsNotifier> m_heldCarts;
    std::unique_ptr<Checkout> m_checkout;
    std::unique_ptr<ReportDateRangeNotifier> m_reportDateRange;
    std::unique_ptr<ReportDeviceFilter> m_reportDevice;
    std::unique_ptr<ReportPersonNotifier> m_reportPerson;
    std::unique_ptr<SalesReportCache> m_salesReports;
    std::unique_ptr<ComputedFlag> m_deviceSetup;
    std::unique_ptr<ComputedFlag> m_ownerPinSet;
    std::unique_ptr<BackupService> m_backupService;
    std::unique_ptr<SyncRepository> m_syncRepository;
    std::unique_ptr<SyncStatus> m_syncStatus;
    std::unique_ptr<SyncService> m_syncService;
};

} // namespace warmika
