/*
 * Translates one stock card row into what a view asks for, role by role. The constructor hands
 * describe to the base row model, so describe keeps no state and works from the row and role
 * alone.
 */
#include "features/stock/stock_card_model.h"

#include "core/formatters.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/stock_row_delegate.h"
#include "ui/app_theme.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// "+12" for what came in (0 included), "-3" for what went out.
QString signedQuantity(qint64 qty)
{
    // QString::number writes the minus itself, so only the plus is added; 0 becomes "+0".
    return qty >= 0 ? QString(u'+' + QString::number(qty)) : QString::number(qty);
}

} // namespace

StockCardModel::StockCardModel(QObject *parent)
    : StockRowModel<StockCardRow>(&StockCardModel::describe, parent)
{
}

QVariant StockCardModel::describe(const StockCardRow &row, int role)
{
    const qint64 qty = row.movement.qtyChange;
    switch (role) {
    case Qt::DisplayRole:
        return StockRepository::typeLabel(row.movement.type);
    case StockRowDelegate::SubtitleRole:
        // A return names what brought the goods back: the refund's number, or
        // the voided sale.
        if (row.movement.type == StockMovementType::returnStock && row.movement.note)
            return QString(formatTanggalJam(row.movement.createdAt) + u" · "_s +
                           *row.movement.note);
        // Other movements, and returns without a note, show the time alone.
        return formatTanggalJam(row.movement.createdAt);
    case StockRowDelegate::TrailingRole:
        return signedQuantity(qty);
    case StockRowDelegate::TrailingColorRole:
        // Splits at zero just as signedQuantity does, so sign and colour agree: "+0" is teal, "-1"
        // red.
        return AppTheme::color(qty >= 0 ? AppTheme::kTeal : AppTheme::kRed);
    case StockRowDelegate::TrailingSubRole:
        return QString(u"Saldo: "_s + QString::number(row.balance));
    case Qt::AccessibleTextRole:
        // Joins label and quantity, since the display text holds only the label.
        return QString(StockRepository::typeLabel(row.movement.type) + u' ' + signedQuantity(qty));
    default:
        return {};
    }
}

} // namespace warmika
