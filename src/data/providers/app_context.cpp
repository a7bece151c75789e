#include "data/providers/app_context.h"

#include "data/db/app_database.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/cashier_repository.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/settings_repository.h"

namespace warmika {

AppContext::AppContext(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

AppContext::~AppContext() = default;

AppDatabase &AppContext::database()
{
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

ReportDateRangeNotifier &AppContext::reportDateRange()
{
    if (!m_reportDateRange)
        m_reportDateRange = std::make_unique<ReportDateRangeNotifier>();
    return *m_reportDateRange;
}

} // namespace warmika
