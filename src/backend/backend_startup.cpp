/*
 * Fills the client's options from constants compiled into the build. The configured flag is tested
 * first, so without it no client is made and callers must handle null.
 */
#include "backend/backend_startup.h"

#include "backend/backend_client.h"
#include "core/build_config.h"

namespace warmika {

bool isBackendConfigured()
{
    return buildconfig::kSupabaseConfigured;
}

std::shared_ptr<BackendClient> createConfiguredBackendClient()
{
    if (!isBackendConfigured())
        return nullptr;
    BackendClient::Options options;
    options.baseUrl = QString::fromUtf8(buildconfig::kSupabaseUrl);
    options.anonKey = QString::fromUtf8(buildconfig::kSupabaseAnonKey);
    return std::make_shared<BackendClient>(std::move(options));
}

} // namespace warmika
