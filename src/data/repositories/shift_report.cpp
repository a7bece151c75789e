/*
 * Turns a shift's report into what people read and what the database keeps: titles, amounts in
 * words, table rows, a file name and the JSON text of its lines. The lines are the shared
 * material: sections() and linesOf() pick them out, valueText() and countText() word them, and
 * tableRows() joins them with facts(). linesToStored() and linesFromStored() must agree on the
 * JSON keys and on the section names in the table below. The figures arrive ready made; only the
 * difference between counted and expected cash is worked out here.
 */
#include "data/repositories/shift_report.h"

#include "core/formatters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Section = ShiftReportLine::Section;

struct SectionName
{
    Section section;
    const char16_t *stored;
};
// The order here is the print order, since sections() walks this table. The texts go into stored
// lines, so renaming one makes linesFromStored() reject lines saved under the old name. A section
// without an entry is left out of print.
constexpr SectionName kSectionNames[] = {
    {Section::Sales, u"sales"},         {Section::Cash, u"cash"},   {Section::NotCash, u"not_cash"},
    {Section::Movements, u"movements"}, {Section::Count, u"count"}, {Section::Drawer, u"drawer"},
};

QString storedSection(Section section)
{
    for (const SectionName &name : kSectionNames) {
        if (name.section == section)
            return QString::fromUtf16(name.stored);
    }
    return {};
}

std::optional<Section> sectionFromStored(const QString &text)
{
    for (const SectionName &name : kSectionNames) {
        if (text == QStringView(name.stored))
            return name.section;
    }
    return std::nullopt;
}

} // namespace

QString ShiftReport::title() const
{
    if (kind == Kind::X)
        return u"Laporan X"_s;
    return u"Laporan Z #"_s + QString::number(zNumber.value_or(0));
}

std::optional<qint64> ShiftReport::difference() const
{
    if (!countedCash)
        return std::nullopt;
    // Missing cash is negative: 95.000 counted against 100.000 expected gives -5.000.
    return *countedCash - expectedCash;
}

QString ShiftReport::differenceText(qint64 difference)
{
    if (difference > 0)
        return u"Lebih "_s + formatRupiah(difference);
    // The word carries the sign, so the amount is negated: -5.000 reads as "Kurang" with a
    // positive 5.000.
    if (difference < 0)
        return u"Kurang "_s + formatRupiah(-difference);
    return u"Pas"_s;
}

QString ShiftReport::sectionTitle(Section section)
{
    switch (section) {
    case Section::Sales:
        return u"Penjualan per Metode"_s;
    case Section::Cash:
        return u"Kas di Laci"_s;
    case Section::NotCash:
        return u"Tidak Masuk Laci"_s;
    case Section::Movements:
        return u"Kas Masuk & Keluar"_s;
    case Section::Count:
        return u"Hitungan Kas"_s;
    case Section::Drawer:
        return u"Laci Kas"_s;
    }
    return {};
}

QList<ShiftReport::Section> ShiftReport::sections() const
{
    QList<Section> out;
    for (const SectionName &name : kSectionNames) {
        if (!linesOf(name.section).isEmpty())
            out.append(name.section);
    }
    return out;
}

QList<ShiftReportLine> ShiftReport::linesOf(Section section) const
{
    QList<ShiftReportLine> out;
    for (const ShiftReportLine &each : lines) {
        if (each.section == section)
            out.append(each);
    }
    return out;
}

// Finds the first line with the key. The pointer goes into `lines`, so it holds only while the
// report lives and its list is unchanged.
const ShiftReportLine *ShiftReport::line(const QString &key) const
{
    for (const ShiftReportLine &each : lines) {
        if (each.key == key)
            return &each;
    }
    return nullptr;
}

QString ShiftReport::valueText(const ShiftReportLine &line)
{
    // Tested by key before the section, because the difference is a Count line and would otherwise
    // print as a bare signed amount.
    if (line.key == u"difference"_s)
        return differenceText(line.amount);
    if (line.section == Section::Drawer)
        return QString::number(line.count.value_or(0)) + u" kali"_s;
    return formatRupiah(line.amount);
}

QString ShiftReport::countText(const ShiftReportLine &line)
{
    // A Drawer line's count is already its value in valueText(), so giving it here too would print
    // it twice.
    if (!line.count || line.section == Section::Drawer)
        return {};
    return QString::number(*line.count) + u" transaksi"_s;
}

QList<std::pair<QString, QString>> ShiftReport::facts() const
{
    QList<std::pair<QString, QString>> out;
    out.append({u"Dibuka oleh"_s, shift.person()});
    out.append({u"Dibuka"_s, formatTanggalJam(shift.openedAt)});
    if (kind == Kind::Z) {
        out.append({u"Ditutup"_s, formatTanggalJam(at)});
        out.append({u"Dihitung oleh"_s, countedBy.value_or(u"Pemilik"_s)});
    } else {
        out.append({u"Sampai"_s, formatTanggalJam(at)});
    }
    out.append({u"Jumlah transaksi"_s, QString::number(salesCount)});
    out.append({u"Invoice pertama"_s, firstInvoice.value_or(u"-"_s)});
    out.append({u"Invoice terakhir"_s, lastInvoice.value_or(u"-"_s)});
    return out;
}

QStringList ShiftReport::tableHeaders()
{
    return {u"Bagian"_s, u"Keterangan"_s, u"Jumlah"_s};
}

QList<QStringList> ShiftReport::tableRows() const
{
    QList<QStringList> rows;
    rows.append({title(), u"Nomor"_s, kind == Kind::Z ? QString::number(*zNumber) : u"-"_s});
    for (const auto &[label, value] : facts())
        rows.append({u"Shift"_s, label, value});
    for (Section section : sections()) {
        for (const ShiftReportLine &each : linesOf(section)) {
            QString label = each.label;
            // The amount column holds plain digits, so the label takes the first word of the
            // difference text: -5.000 becomes "Selisih (Kurang)" beside -5000.
            if (each.key == u"difference"_s)
                label += u" ("_s + differenceText(each.amount).section(u' ', 0, 0) + u')';
            else if (const QString count = countText(each); !count.isEmpty())
                label += u" ("_s + count + u')';
            // A Drawer line is worth its number of openings, not an amount of money.
            const qint64 plain = section == Section::Drawer ? each.count.value_or(0) : each.amount;
            rows.append({sectionTitle(section), label, QString::number(plain)});
        }
    }
    return rows;
}

QString ShiftReport::fileName() const
{
    if (kind == Kind::X)
        return u"laporan_x"_s;
    return u"laporan_z_"_s + QString::number(zNumber.value_or(0));
}

QString ShiftReport::linesToStored(const QList<ShiftReportLine> &lines)
{
    QJsonArray out;
    for (const ShiftReportLine &each : lines) {
        QJsonObject line{{u"section"_s, storedSection(each.section)},
                         {u"key"_s, each.key},
                         {u"label"_s, each.label},
                         {u"amount"_s, each.amount}};
        // Count and total are written only when set; linesFromStored() reads their absence as no
        // count and not a total.
        if (each.count)
            line.insert(u"count"_s, *each.count);
        if (each.total)
            line.insert(u"total"_s, true);
        out.append(line);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// All or nothing: one entry with an unknown section or a non-numeric amount refuses the whole
// list, and an entry that is not an object fails the same way, having no section. An empty array
// is a valid, empty list.
std::optional<QList<ShiftReportLine>> ShiftReport::linesFromStored(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QList<ShiftReportLine> lines;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        const std::optional<Section> section =
            sectionFromStored(object.value(u"section"_s).toString());
        if (!section || !object.value(u"amount"_s).isDouble())
            return std::nullopt;
        ShiftReportLine line;
        line.section = *section;
        line.key = object.value(u"key"_s).toString();
        line.label = object.value(u"label"_s).toString();
        line.amount = object.value(u"amount"_s).toInteger();
        // Presence is tested, not the value, so a stored count of 0 stays different from no count.
        if (object.contains(u"count"_s))
            line.count = object.value(u"count"_s).toInteger();
        line.total = object.value(u"total"_s).toBool();
        lines.append(line);
    }
    return lines;
}

} // namespace warmika
