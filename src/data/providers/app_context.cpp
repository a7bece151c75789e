/*
 * Makes the shared objects on demand and wires them together. Each accessor builds its object on
 * the first call and gets what that object needs from the other accessors, so one request can
 * bring a whole chain into being: checkout() makes the sale repository, the cart, the session and
 * the receipt printer, and the database object under them. The null checks take no lock, so first
 * calls must come from one thread. Control comes back here after a restore, when a signal of the
 * backup service resets the run's state in the objects that already exist.
 */
#include "data/providers/app_context.h"

#include "backend/backend_client.h"
#include "backend/backend_startup.h"
#include "data/db/app_database.h"
#include "data/providers/backup_service.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/checkout.h"
#include "data/providers/computed_flag.h"
#include "data/providers/held_carts_notifier.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/receipt_printer.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/report_device_filter.h"
#include "data/providers/report_person_notifier.h"
#include "data/providers/sales_report_cache.h"
#include "data/providers/search_text_notifier.h"
#include "data/providers/sync_service.h"
#include "data/providers/sync_status.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/printer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/refund_repository.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"
#include "data/repositories/stock_repository.h"
#include "data/repositories/sync_repository.h"
#include "data/repositories/update_info_repository.h"

namespace warmika {

// Makes none of the shared objects; it only keeps the options, which the accessors read later when
// they build something.
AppContext::AppContext(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// the complete type to delete one. Members go in reverse order of declaration, so a new member
// must be declared after whatever it holds a reference to.
AppContext::~AppContext() = default;

AppDatabase &AppContext::database()
{
    // The function is handed over, not its result, so no folder is looked up at this point. The
    // object is never replaced afterwards, a restore included, so references to it hold until the
    // context is destroyed.
    if (!m_database)
        m_database = std::make_unique<AppDatabase>(m_options.documentsDir);
    return *m_database;
}

SettingsRepository &AppContext::settingsRepository()
{
    if (!m_settingsRepository)
        m_settingsRepository = std::make_unique<SettingsRepository>(database());
    return *m_settingsRepository;
}

CashierRepository &AppContext::cashierRepository()
{
    if (!m_cashierRepository)
        m_cashierRepository = std::make_unique<CashierRepository>(database());
    return *m_cashierRepository;
}

CashierSession &AppContext::cashierSession()
{
    if (!m_cashierSession)
        m_cashierSession = std::make_unique<CashierSession>();
    return *m_cashierSession;
}

ReportRepository &AppContext::reportRepository()
{
    if (!m_reportRepository)
        m_reportRepository = std::make_unique<ReportRepository>(database());
    return *m_reportRepository;
}

BackendClient &AppContext::backendClient()
{
    // Three sources in order: the client start-up passed in, one made from the build's
    // configuration, and one with empty options. The last step makes sure the pointer is set, so
    // the dereference below is valid and later calls fall through all three checks.
    if (!m_backendClient)
        m_backendClient = m_options.backendClient;
    if (!m_backendClient)
        m_backendClient = createConfiguredBackendClient();
    if (!m_backendClient) // a build without a backend: every call fails with a message
        m_backendClient = std::make_shared<BackendClient>(BackendClient::Options{});
    return *m_backendClient;
}

// Built over the client alone, as is updateInfoRepository(): asking for either makes no database
// object.
AuthRepository &AppContext::authRepository()
{
    if (!m_authRepository)
        m_authRepository = std::make_unique<AuthRepository>(backendClient());
    return *m_authRepository;
}

UpdateInfoRepository &AppContext::updateInfoRepository()
{
    if (!m_updateInfoRepository)
        m_updateInfoRepository = std::make_unique<UpdateInfoRepository>(backendClient());
    return *m_updateInfoRepository;
}

ReportDateRangeNotifier &AppContext::reportDateRange()
{
    if (!m_reportDateRange)
        m_reportDateRange = std::make_unique<ReportDateRangeNotifier>();
    return *m_reportDateRange;
}

ReportDeviceFilter &AppContext::reportDevice()
{
    if (!m_reportDevice)
        m_reportDevice = std::make_unique<ReportDeviceFilter>();
    return *m_reportDevice;
}

// Unlike the date range and the computer filter, this choice is put back after a restore, because
// a person belongs to the file that was replaced.
ReportPersonNotifier &AppContext::reportPerson()
{
    if (!m_reportPerson)
        m_reportPerson = std::make_unique<ReportPersonNotifier>();
    return *m_reportPerson;
}

SalesReportCache &AppContext::salesReports()
{
    // The cache works over the same report repository that reportRepository() hands out, and is
    // declared after it so that it is destroyed first.
    if (!m_salesReports)
        m_salesReports = std::make_unique<SalesReportCache>(reportRepository());
    return *m_salesReports;
}

// From here to shiftRepository() each repository needs database() and nothing else, so they can be
// asked for in any order.
ProductRepository &AppContext::productRepository()
{
    if (!m_productRepository)
        m_productRepository = std::make_unique<ProductRepository>(database());
    return *m_productRepository;
}

StockRepository &AppContext::stockRepository()
{
    if (!m_stockRepository)
        m_stockRepository = std::make_unique<StockRepository>(database());
    return *m_stockRepository;
}

SaleRepository &AppContext::saleRepository()
{
    if (!m_saleRepository)
        m_saleRepository = std::make_unique<SaleRepository>(database());
    return *m_saleRepository;
}

RefundRepository &AppContext::refundRepository()
{
    if (!m_refundRepository)
        m_refundRepository = std::make_unique<RefundRepository>(database());
    return *m_refundRepository;
}

CustomerRepository &AppContext::customerRepository()
{
    if (!m_customerRepository)
        m_customerRepository = std::make_unique<CustomerRepository>(database());
    return *m_customerRepository;
}

PrinterRepository &AppContext::printerRepository()
{
    if (!m_printerRepository)
        m_printerRepository = std::make_unique<PrinterRepository>(database());
    return *m_printerRepository;
}

ShiftRepository &AppContext::shiftRepository()
{
    if (!m_shiftRepository)
        m_shiftRepository = std::make_unique<ShiftRepository>(database());
    return *m_shiftRepository;
}

ReceiptPrinter &AppContext::receiptPrinter()
{
    if (!m_receiptPrinter) {
        // Gets the same session object as checkout(), so a change of the person on duty reaches
        // both.
        m_receiptPrinter = std::make_unique<ReceiptPrinter>(printerRepository(), cashierSession(),
                                                            m_options.platform.printerPort,
                                                            m_options.platform.logoRasterizer);
    }
    return *m_receiptPrinter;
}

SyncRepository &AppContext::syncRepository()
{
    if (!m_syncRepository)
        m_syncRepository = std::make_unique<SyncRepository>(database());
    return *m_syncRepository;
}

// Made apart from the service, so a screen can show the state without bringing the service and its
// backend client into being.
SyncStatus &AppContext::syncStatus()
{
    if (!m_syncStatus)
        m_syncStatus = std::make_unique<SyncStatus>();
    return *m_syncStatus;
}

SyncService &AppContext::syncService()
{
    if (!m_syncService) {
        // Making the service does not start it. It is the last member declared, so it is destroyed
        // before the database, repository, client and status it was given.
        m_syncService = std::make_unique<SyncService>(database(), syncRepository(), backendClient(),
                                                      syncStatus(), m_options.sync);
    }
    return *m_syncService;
}

Checkout &AppContext::checkout()
{
    if (!m_checkout) {
        // The cart passed here is the one the counter's screens fill through cart(), so no copy
        // has to be kept in step.
        m_checkout = std::make_unique<Checkout>(saleRepository(), cart(), cashierSession(),
                                                receiptPrinter(), m_options.platform.sounds);
    }
    return *m_checkout;
}

ProductFilterNotifier &AppContext::productFilter()
{
    if (!m_productFilter)
        m_productFilter = std::make_unique<ProductFilterNotifier>();
    return *m_productFilter;
}

ProductFilterNotifier &AppContext::cashierProductFilter()
{
    if (!m_cashierProductFilter)
        m_cashierProductFilter = std::make_unique<ProductFilterNotifier>();
    return *m_cashierProductFilter;
}

SearchTextNotifier &AppContext::customerSearch()
{
    if (!m_customerSearch)
        m_customerSearch = std::make_unique<SearchTextNotifier>();
    return *m_customerSearch;
}

CartNotifier &AppContext::cart()
{
    if (!m_cart)
        m_cart = std::make_unique<CartNotifier>(m_options.platform.sounds);
    return *m_cart;
}

HeldCartsNotifier &AppContext::heldCarts()
{
    if (!m_heldCarts)
        m_heldCarts = std::make_unique<HeldCartsNotifier>(m_options.platform.sounds);
    return *m_heldCarts;
}

BackupRepository &AppContext::backupRepository()
{
    // Uses the same clock as backupService(), so both agree on which day it is when a test moves
    // the time.
    if (!m_backupRepository)
        m_backupRepository = std::make_unique<BackupRepository>(database(), m_options.clock);
    return *m_backupRepository;
}

BackupService &AppContext::backupService()
{
    if (!m_backupService) {
        m_backupService = std::make_unique<BackupService>(database(), backupRepository(),
                                                          settingsRepository(), m_options.clock);
        // Connected inside the creation branch, so there is one connection and one reset per
        // restore. The service emits restored() before changed(); with both objects on one thread,
        // the reset is finished before listeners of changed() run.
        connect(m_backupService.get(), &BackupService::restored, this,
                &AppContext::forgetRunStateAfterRestore);
    }
    return *m_backupService;
}

// Runs only after a restore that succeeded; a failed one emits no restored(), so the cart and the
// person on duty stay. The objects themselves are kept and only their contents reset, so
// references held by screens remain valid.
void AppContext::forgetRunStateAfterRestore()
{
    // Only what exists: nothing is made just to be emptied.
    if (m_cart)
        m_cart->clear();
    if (m_heldCarts) {
        // Walks a copy of the list, since discard() takes carts out of the one the notifier holds.
        const QList<HeldCart> held = m_heldCarts->heldCarts();
        for (const HeldCart &cart : held)
            m_heldCarts->discard(cart.id);
    }
    // The cashier on duty may not exist in the restored file; owner mode is also how a run starts.
    if (m_cashierSession)
        m_cashierSession->enterAsOwner();
    if (m_reportPerson)
        m_reportPerson->setPerson(SalesPerson::everyone());
    // get() gives null for a filter no screen has asked for, hence the check in the loop. Only the
    // category is cleared, as its id comes from the old file; the search text stays.
    for (ProductFilterNotifier *filter : {m_productFilter.get(), m_cashierProductFilter.get()}) {
        if (filter)
            filter->setCategoryId(std::nullopt);
    }
    // Both flags were worked out from the old file's settings and must be computed again from the
    // restored ones.
    if (m_deviceSetup)
        m_deviceSetup->markStale();
    if (m_ownerPinSet)
        m_ownerPinSet->markStale();
}

ComputedFlag &AppContext::deviceSetup()
{
    if (!m_deviceSetup) {
        // The settings repository is looked up inside the function, each time the flag is
        // computed. Capturing `this` is sound because the context owns the flag, which is
        // destroyed before the settings repository.
        m_deviceSetup = std::make_unique<ComputedFlag>(
            [this] { return settingsRepository().hasDeviceSetup(); });
    }
    return *m_deviceSetup;
}

// A flag of its own, so setting or clearing the PIN makes only this answer stale and not that of
// deviceSetup().
ComputedFlag &AppContext::ownerPinSet()
{
    if (!m_ownerPinSet) {
        m_ownerPinSet =
            std::make_unique<ComputedFlag>([this] { return settingsRepository().hasOwnerPin(); });
    }
    return *m_ownerPinSet;
}

} // namespace warmika
