/*
 * Turns a receipt into the bytes of a one-page PDF. The page height depends on the text, so the
 * work runs in two passes: fill() first adds every part of the receipt to a Layout, which wraps
 * and measures each row, and only then does render() size the page and let the Layout paint the
 * same rows. The writer's resolution has to be set before any measuring, and its page layout
 * before the painter starts. The finished bytes are patched once more for the exact page width.
 */
#include "features/receipt/receipt_pdf_writer.h"

#include "core/formatters.h"
#include "core/product_name.h"
#include "data/repositories/receipt.h"
#include "data/repositories/receipt_service.h"
#include "ui/pdf_text.h"

#include <QBuffer>
#include <QFont>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// At this resolution one point is 1200 / 72 = 16.67 device units. Layout measures and paints in
// device units, so sizes given in points are multiplied by kUnitsPerPt.
constexpr int kResolution = 1200; // device units per inch
constexpr qreal kUnitsPerPt = kResolution / 72.0;
constexpr qreal kBodyPt = 7.0;
constexpr qreal kStoreNamePt = 9.0;
constexpr qreal kDividerSpacePt = 3.0;
constexpr qreal kColumnGapPt = 4.0;

qreal heightOf(const QTextLayout &layout)
{
    return layout.boundingRect().height();
}

// One row of the receipt: a divider, a single text, or a label with an amount
// at the right edge.
struct Row
{
    // When set, left and right stay null, so paint() has to test this before it touches either
    // text.
    bool divider = false;
    std::unique_ptr<QTextLayout> left;
    std::unique_ptr<QTextLayout> right;
    qreal height = 0;
};

// Stacks rows from top to bottom in device units. Text is laid out against the target device, so
// the measured heights are the painted ones; the device is not owned and must stay alive while
// rows are added.
class Layout
{
public:
    Layout(QPaintDevice *device, qreal width)
        : m_device(device)
        , m_width(width)
    {
    }

    void text(const QString &text, Qt::Alignment alignment, const QFont &font)
    {
        Row row;
        row.left = layOutText(text, font, m_width, alignment, m_device);
        row.height = heightOf(*row.left);
        add(std::move(row));
    }

    // The amount is laid out first, because its natural width decides what is left for the label.
    // The content is about 2220 units wide and the gap 67, so an amount of 500 units leaves 1654.
    // The label never gets less than a third, 740 units, and wraps within its width.
    void pair(const QString &left, const QString &right, const QFont &font)
    {
        Row row;
        row.right = layOutText(right, font, m_width, Qt::AlignRight, m_device);
        const qreal rightWidth =
            row.right->lineCount() > 0 ? row.right->lineAt(0).naturalTextWidth() : 0;
        const qreal leftWidth =
            std::max(m_width - rightWidth - kColumnGapPt * kUnitsPerPt, m_width / 3);
        row.left = layOutText(left, font, leftWidth, Qt::AlignLeft, m_device);
        row.height = std::max(heightOf(*row.left), heightOf(*row.right));
        add(std::move(row));
    }

    void divider()
    {
        Row row;
        row.divider = true;
        // Three points on each side make 100 units, and paint() draws the line through the middle,
        // at 50.
        row.height = 2 * kDividerSpacePt * kUnitsPerPt;
        add(std::move(row));
    }

    qreal height() const { return m_height; }

    void paint(QPainter &painter) const
    {
        QPen pen(Qt::black);
        pen.setWidthF(0.5 * kUnitsPerPt);
        pen.setStyle(Qt::DashLine);
        qreal y = 0;
        for (const Row &row : m_rows) {
            if (row.divider) {
                painter.setPen(pen);
                const qreal middle = y + row.height / 2;
                painter.drawLine(QPointF(0, middle), QPointF(m_width, middle));
            } else {
                painter.setPen(Qt::black);
                row.left->draw(&painter, QPointF(0, y));
                // Both texts start at x = 0: the amount's layout spans the full width and its own
                // alignment moves it to the right edge.
                if (row.right)
                    row.right->draw(&painter, QPointF(0, y));
            }
            y += row.height;
        }
    }

private:
    // Rows enter only here, so m_height stays the exact sum of the heights that paint() steps
    // through.
    void add(Row row)
    {
        m_height += row.height;
        m_rows.push_back(std::move(row));
    }

    QPaintDevice *m_device;
    qreal m_width;
    qreal m_height = 0;
    std::vector<Row> m_rows;
};

void fill(Layout &layout, const Receipt &receipt)
{
    const QFont body = pdfFont(kBodyPt, false);
    const QFont bold = pdfFont(kBodyPt, true);

    layout.text(receipt.storeName, Qt::AlignHCenter, pdfFont(kStoreNamePt, true));
    if (!receipt.storeAddress.isEmpty())
        layout.text(receipt.storeAddress, Qt::AlignHCenter, body);
    if (!receipt.storePhone.isEmpty())
        layout.text(u"Telp: "_s + receipt.storePhone, Qt::AlignHCenter, body);
    if (!receipt.storeEmail.isEmpty())
        layout.text(u"Email: "_s + receipt.storeEmail, Qt::AlignHCenter, body);
    layout.divider();

    if (receipt.isRefund())
        layout.text(receipt.title(), Qt::AlignHCenter, bold);
    for (const QString &row : ReceiptService::infoRows(receipt))
        layout.text(row, Qt::AlignLeft, body);
    // The remarks bring their own divider above them. Without remarks that one is left out too, so
    // the divider below never follows another directly.
    if (!receipt.remarks.isEmpty()) {
        layout.divider();
        for (const QString &row : receipt.remarks)
            layout.text(row, Qt::AlignLeft, body);
    }
    layout.divider();

    for (const ReceiptLine &line : receipt.lines) {
        layout.text(line.name, Qt::AlignLeft, body);
        layout.pair(QString::number(line.qty) + u" x "_s + formatRupiah(line.price),
                    formatRupiah(line.lineTotal), body);
    }
    layout.divider();

    // ReceiptView takes its totals from the same two calls, which keeps the screen and the PDF in
    // step.
    for (const ReceiptService::AmountRow &row : ReceiptService::amountRows(receipt))
        layout.pair(row.label, row.amount, row.bold ? bold : body);
    for (const QString &row : ReceiptService::closingRows(receipt))
        layout.text(row, Qt::AlignLeft, body);
    layout.divider();

    layout.text(receipt.footer, Qt::AlignHCenter, body);
}

// The PDF engine writes the page box in whole points, which would make the page
// 162 points wide instead of 57 mm. The number has a fixed width of six
// decimals, so the exact width fits in the same bytes and the cross-reference
// offsets stay valid.
void fixMediaBoxWidth(QByteArray &pdf, qreal writtenWidth)
{
    const QByteArray written = "/MediaBox [0 0 " + QByteArray::number(writtenWidth, 'f', 6) + ' ';
    // The text "/MediaBox [0 0 162.000000 " becomes "/MediaBox [0 0 161.574803 ", 10 characters
    // for the number in both.
    const QByteArray exact =
        "/MediaBox [0 0 " + QByteArray::number(ReceiptPdfWriter::kPageWidthPt, 'f', 6) + ' ';
    if (written.size() == exact.size())
        pdf.replace(written, exact);
}

} // namespace

QByteArray ReceiptPdfWriter::render(const Receipt &receipt)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so the document is complete before the buffer is
        // read.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setCreator(kProductName);
        writer.setTitle(receipt.invoiceNo);

        const qreal contentWidth = (kPageWidthPt - 2 * kMarginPt) * kUnitsPerPt;
        Layout layout(&writer, contentWidth);
        fill(layout, receipt);

        // A whole number of points, so only the width needs the fix below.
        const qreal pageHeightPt = std::ceil(layout.height() / kUnitsPerPt + 2 * kMarginPt);
        // Content of 3000 units is 180 points; with 28.35 for the margins that rounds up to 209.
        // ExactMatch keeps QPageSize from swapping the size for a standard one close to it.
        const QPageSize pageSize(QSizeF(kPageWidthPt, pageHeightPt), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch);
        // The painter's origin lies inside these margins, which is why the rows can be painted
        // from (0, 0).
        writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait,
                                         QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                                         QPageLayout::Point));

        QPainter painter(&writer);
        layout.paint(painter);
        painter.end();
    }
    QByteArray pdf = buffer.data();
    fixMediaBoxWidth(pdf, std::round(kPageWidthPt));
    return pdf;
}

// A null device and a write that takes fewer bytes than the whole PDF both give false.
bool ReceiptPdfWriter::write(const Receipt &receipt, QIODevice *out)
{
    const QByteArray pdf = render(receipt);
    return out && out->write(pdf) == pdf.size();
}

} // namespace warmika
