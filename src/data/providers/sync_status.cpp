/*
 * Turns a sync state into what the owner sees: Indonesian wording, an icon name and a warning
 * flag. All three are worked out from the state's fields at each call, so nothing derived can go
 * stale. The holder keeps the latest state and signals only a real difference, after which
 * listeners read the new value back from it.
 */
#include "data/providers/sync_status.h"

#include "core/formatters.h"

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QString sinceText(const QDateTime &since)
{
    // Converted before the dates are compared, since near midnight a UTC date can differ from the
    // local one. An outage from an earlier day gets its date too, as an hour alone would read as
    // today's.
    const QDateTime local = since.toLocalTime();
    if (local.date() == QDateTime::currentDateTime().date())
        return indonesianLocale().toString(local, u"HH:mm"_s);
    return formatTanggalJam(local);
}

} // namespace

QString SyncState::text() const
{
    switch (phase) {
    case Phase::NotRunning:
        return u"Data tidak dibagikan"_s;
    case Phase::Starting:
        return u"Menyiapkan berbagi data…"_s;
    case Phase::NotSignedIn:
        return u"Belum masuk akun pemilik, data tidak dibagikan"_s;
    case Phase::SharingOff:
        return u"Berbagi data dimatikan di komputer ini"_s;
    case Phase::Unavailable:
        return u"Berbagi data tidak tersedia di server ini"_s;
    case Phase::OtherShop:
        return u"Data komputer ini milik akun toko lain"_s;
    case Phase::Joining:
        // Without a known total the count is left out, so the text never says "dari 0".
        if (joinTotal > 0) {
            return u"Mengambil data toko… %1 dari %2"_s.arg(indonesianLocale().toString(joinDone),
                                                            indonesianLocale().toString(joinTotal));
        }
        return u"Mengambil data toko…"_s;
    case Phase::Synced:
        if (refused > 0)
            return u"Tersinkron, %1 baris ditolak server"_s.arg(refused);
        return u"Tersinkron"_s;
    case Phase::Waiting:
        return u"%1 menunggu"_s.arg(indonesianLocale().toString(waiting));
    case Phase::Offline:
        if (waiting > 0) {
            return u"Offline sejak %1, %2 menunggu"_s.arg(sinceText(offlineSince),
                                                          indonesianLocale().toString(waiting));
        }
        return u"Offline sejak %1"_s.arg(sinceText(offlineSince));
    case Phase::Failing:
        return u"Gagal: %1"_s.arg(failure);
    }
    // The switch has no default, so a compiler can warn when a new phase lacks its text.
    return {};
}

QString SyncState::iconName() const
{
    switch (phase) {
    case Phase::Synced:
        return u"cloud_done"_s;
    case Phase::Waiting:
        return u"cloud_upload"_s;
    case Phase::Joining:
        return u"cloud_download"_s;
    case Phase::Failing:
    case Phase::OtherShop:
        return u"sync_problem"_s;
    // A phase without a case of its own silently gets the crossed-out cloud, Offline and Starting
    // among them.
    default:
        return u"cloud_off"_s;
    }
}

bool SyncState::needsAttention() const
{
    // Refused rows count in any phase: Synced with 2 refused needs attention though its icon stays
    // cloud_done.
    return refused > 0 || phase == Phase::Failing || phase == Phase::OtherShop;
}

void SyncStatus::set(const SyncState &value)
{
    // Every field is compared, so progress in joinDone alone still signals.
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed();
}

} // namespace warmika
