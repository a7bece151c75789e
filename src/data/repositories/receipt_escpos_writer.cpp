/*
 * Turns a finished receipt into the byte stream for a roll printer, without reading storage or
 * calculating amounts. The information, totals and closing rows come from ReceiptService, so paper
 * and text receipt share their wording, while the shop and item rows are composed here. Alignment,
 * bold and character size stay in force in the builder until changed, so a section that switches
 * one on puts it back before the next begins.
 */
#include "data/repositories/receipt_escpos_writer.h"

#include "core/escpos_builder.h"
#include "core/formatters.h"
#include "data/repositories/receipt_service.h"

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Align = EscPosBuilder::Align;

// The shop's name twice as wide when it fits on one row like that, else only
// twice as high.
void storeName(EscPosBuilder &out, const QString &name)
{
    // Double width halves what a row can hold: at 32 columns a name of 16 characters still prints
    // wide, one of 17 only tall. The ASCII form is measured, without the spaces around it.
    const bool wide = EscPosBuilder::toAscii(name).trimmed().size() <= out.columns() / 2;
    out.bold(true).size(wide ? 2 : 1, 2).line(name).size(1, 1).bold(false);
}

} // namespace

QByteArray ReceiptEscPosWriter::render(const Receipt &receipt, const Options &options)
{
    EscPosBuilder out(options.columns);
    out.initialise();
    if (options.openDrawer)
        out.drawerPulse();

    out.align(Align::Centre);
    if (options.logo && !options.logo->isNull())
        out.raster(*options.logo);
    storeName(out, receipt.storeName);
    if (!receipt.storeAddress.isEmpty())
        out.line(receipt.storeAddress);
    if (!receipt.storePhone.isEmpty())
        out.line(u"Telp: "_s + receipt.storePhone);
    if (!receipt.storeEmail.isEmpty())
        out.line(u"Email: "_s + receipt.storeEmail);
    out.align(Align::Left);

    out.rule('=');
    if (receipt.isRefund())
        out.align(Align::Centre).bold(true).line(receipt.title()).bold(false).align(Align::Left);
    for (const QString &row : ReceiptService::infoRows(receipt))
        out.line(row);
    if (!receipt.remarks.isEmpty()) {
        out.rule('-');
        for (const QString &row : receipt.remarks)
            out.line(row);
    }
    out.rule('-');
    for (const ReceiptLine &line : receipt.lines) {
        out.line(line.name);
        // Quantity and unit price go in the left column, ending in "=", and the line total in the
        // right one.
        out.columns(u"  "_s + QString::number(line.qty) + u" x "_s + formatRupiah(line.price) +
                        u" ="_s,
                    formatRupiah(line.lineTotal));
    }
    out.rule('-');
    // The labels arrive without a colon, so each renderer adds its own separator.
    for (const ReceiptService::AmountRow &row : ReceiptService::amountRows(receipt)) {
        if (row.bold)
            out.bold(true).columns(row.label + u':', row.amount).bold(false);
        else
            out.columns(row.label + u':', row.amount);
    }
    for (const QString &row : ReceiptService::closingRows(receipt))
        out.line(row);
    out.rule('=');
    out.align(Align::Centre).line(receipt.footer).align(Align::Left);
    out.feedAndCut();
    return out.bytes();
}

QByteArray ReceiptEscPosWriter::testSlip(int columns, const QString &connection,
                                         const QDateTime &now)
{
    EscPosBuilder out(columns);
    out.initialise().align(Align::Centre);
    storeName(out, u"TES CETAK"_s);
    out.line(u"Printer struk siap dipakai."_s);
    out.align(Align::Left).rule('=');
    out.line(u"Sambungan: "_s + connection);
    out.line(u"Kertas: "_s + QString::number(columns) + u" karakter per baris"_s);
    out.line(u"Waktu: "_s + formatTanggalJam(now));
    out.rule('-');
    // A full row of digits: a shorter or broken row means the paper width
    // setting does not match the printer.
    QString ruler;
    // Digits count from 1 and wrap to 0 at every tenth column, so 32 columns end in 2 and 48 end
    // in 8.
    for (int i = 0; i < columns; ++i)
        ruler.append(QChar(char16_t(u'0' + (i + 1) % 10)));
    out.line(ruler);
    out.columns(u"Kiri"_s, u"Kanan"_s);
    out.bold(true).line(u"Teks tebal"_s).bold(false);
    out.rule('=');
    out.feedAndCut();
    return out.bytes();
}

QByteArray ReceiptEscPosWriter::drawerPulse()
{
    // No row is laid out here, so the column count serves only to construct the builder.
    return EscPosBuilder(EscPosBuilder::kColumns58).drawerPulse().bytes();
}

} // namespace warmika
