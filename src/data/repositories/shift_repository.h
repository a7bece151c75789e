#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/cash_movements_table.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/shifts_table.h"
#include "data/repositories/cash_count.h"
#include "data/repositories/shift_report.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class AppDatabase;

// The shifts of this computer: opening with the float, cash put in and taken
// out, the mid-shift report and the closing with its Z report, and the past
// Z reports. Every action is one job; the closing computes the figures and
// stores the Z report in one transaction, so a shift is either open or
// closed with its whole report. Records are only ever added.
class ShiftRepository
{
public:
    // The person on duty is who opens, moves cash or counts (none: the owner).
    struct Opening
    {
        qint64 openingCash = 0;
        // The notes and coins, when the float was counted piece by piece;
        // the total is then theirs.
        std::optional<CashCount> count;
        std::optional<Cashier> onDuty;
    };

    struct NewCashMovement
    {
        CashDirection direction = CashDirection::in;
        qint64 amount = 0;
        QString reason;
        std::optional<Cashier> onDuty;
    };

    struct Closing
    {
        qint64 countedCash = 0;
        std::optional<CashCount> count;
        std::optional<Cashier> onDuty;
    };

    // A handover: the shift that was closed, and the one opened with its count.
    struct Handover
    {
        ShiftReport closed;
        Shift opened;
    };

    // One past closing in the owner's list.
    struct ZReportEntry
    {
        QString id;
        qint64 zNumber = 0;
        bool thisComputer = true;
        QString openedBy;
        QDateTime openedAt;
        QDateTime closedAt;
        qint64 salesTotal = 0;
        qint64 difference = 0;

        bool operator==(const ZReportEntry &) const = default;
    };

    static inline const QString kNoOpenShift = QStringLiteral("Belum ada shift yang dibuka.");
    static inline const QString kNoReason = QStringLiteral("Alasan wajib diisi.");
    static inline const QString kNoAmount = QStringLiteral("Jumlah harus lebih dari Rp 0.");
    static inline const QString kNegativeCash = QStringLiteral("Jumlah uang tidak boleh minus.");
    static inline const QString kCountMismatch =
        QStringLiteral("Jumlah tidak sama dengan hitungan uang.");
    static inline const QString kNoSuchReport = QStringLiteral("Laporan Z tidak ditemukan.");
    // A file that could not take the shifts' tables when it was opened (a
    // full or read-only disk then): it sells, outside any shift, until the
    // next opening makes them.
    static inline const QString kNoShiftTables =
        QStringLiteral("Berkas data belum bisa menyimpan shift. Tutup program, pastikan disk "
                       "tidak penuh, lalu buka lagi.");
    // "Shift sudah dibuka oleh Budi sejak 5 Agu 2024 07:03."
    static QString alreadyOpenMessage(const Shift &open);
    // "Kas keluar melebihi uang di laci (Rp 20.000)."
    static QString moreThanInDrawerMessage(qint64 inDrawer);

    explicit ShiftRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    QFuture<std::optional<Shift>> getOpenShift();
    // This computer's open shift; follows openings and closings.
    std::unique_ptr<LiveQuery<std::optional<Shift>>> watchOpenShift(QObject *parent = nullptr);

    // Refused while a shift is open on this computer, and for a negative
    // float or a count that does not add up to it.
    QFuture<Shift> openShift(const Opening &opening);
    // Into the open shift; refused without one, without a reason, for an
    // amount of 0 or less, and for more cash out than the drawer should hold.
    QFuture<CashMovement> recordCashMovement(const NewCashMovement &movement);
    // The "Laporan X" of the open shift: changes nothing.
    QFuture<ShiftReport> getCurrentReport();
    // Closes the open shift with the count and answers its Z report.
    QFuture<ShiftReport> closeShift(const Closing &closing);
    // Closes the open shift with the count and, in the same transaction,
    // opens one for `incoming` with the counted cash as its float: one count
    // for both.
    QFuture<Handover> handOver(const Closing &closing, const std::optional<Cashier> &incoming);

    // Every Z report in the file, newest first (other computers' too, once
    // the shop's ledger has brought them).
    QFuture<QList<ZReportEntry>> getZReports();
    // A stored Z report exactly as it was made.
    QFuture<ShiftReport> getZReport(const QString &id);

private:
    AppDatabase &m_db;
};

} // namespace warmika
