/*
 * Mirrors the sync status into the sign, at once and after each change.
 */
#include "app/sync_sign.h"

#include "data/providers/sync_status.h"
#include "ui/status_sign.h"

namespace warmika {

void showSyncStatus(SyncStatus &status, StatusSign &sign)
{
    const auto show = [&status, &sign] {
        const SyncState &state = status.value();
        sign.set(state.iconName(), state.text(), state.needsAttention());
    };
    // With the sign as context, the connection ends when the sign is destroyed.
    QObject::connect(&status, &SyncStatus::changed, &sign, show);
    show();
}

} // namespace warmika
