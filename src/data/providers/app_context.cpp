#include "data/providers/app_context.h"

#include "data/db/app_database.h"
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

} // namespace warmika
