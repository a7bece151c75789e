#pragma once

#include "core/mono_bitmap.h"
#include "data/repositories/receipt.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// The receipt as ESC/POS bytes for a roll printer: the rows of the text
// receipt, the shop's name large and bold and centred with its contacts, the
// amounts flush right, the total in bold, then the paper fed and cut.
class ReceiptEscPosWriter
{
public:
    struct Options
    {
        // 32 on 58 mm paper, 48 on 80 mm.
        int columns = 32;
        // Opens the cash drawer before printing (a cash sale).
        bool openDrawer = false;
        // Printed centred above the shop's name; already fitted to the paper.
        std::optional<MonoBitmap> logo{};
    };

    // The widest and tallest logo for a line of `dots` dots.
    static int logoMaxWidth(int dots) { return dots * 3 / 4; }
    static constexpr int kLogoMaxHeight = 160;

    static QByteArray render(const Receipt &receipt, const Options &options);
    // "Tes Cetak": a short slip that shows the line's width, alignment and
    // bold, and names the connection it came through.
    static QByteArray testSlip(int columns, const QString &connection, const QDateTime &now);
    // Only the drawer pulse, for opening the drawer without a sale.
    static QByteArray drawerPulse();
};

} // namespace warmika
