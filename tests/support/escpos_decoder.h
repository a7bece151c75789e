#pragma once

// Reads ESC/POS bytes back as a printer would act on them: the rows of text
// with the alignment, bold and size each was printed in, and the cut, the
// drawer pulses, the pictures and the status requests in between. Anything
// it does not know is kept in `unknown`, so a test sees a stray command.
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace warmika::test {

struct PrintedRow
{
    QByteArray text;
    int align = 0; // 0 left, 1 centre, 2 right
    bool bold = false;
    int widthTimes = 1;
    int heightTimes = 1;
};

struct Printout
{
    QList<PrintedRow> rows;
    int initialisations = 0;
    int fedRows = 0;
    int partialCuts = 0;
    int fullCuts = 0;
    // Rows printed before each pulse, cut and picture.
    QList<int> pulsesAt;
    QList<int> cutsAt;
    QList<QSize> pictures;
    QList<int> picturesAt;
    int statusRequests = 0;
    QByteArray unknown;
    bool nonAscii = false;

    QStringList texts() const
    {
        QStringList out;
        for (const PrintedRow &row : rows)
            out << QString::fromLatin1(row.text);
        return out;
    }
    // The rows as a person reads them: runs of spaces as one, ends trimmed.
    QStringList readable() const
    {
        QStringList out;
        for (const PrintedRow &row : rows)
            out << QString::fromLatin1(row.text).simplified();
        return out;
    }
    const PrintedRow *find(const QByteArray &start) const
    {
        for (const PrintedRow &row : rows) {
            if (row.text.trimmed().startsWith(start))
                return &row;
        }
        return nullptr;
    }
};

inline Printout decodeEscPos(const QByteArray &bytes)
{
    Printout out;
    PrintedRow state;
    QByteArray line;
    const auto at = [&](qsizetype i) -> unsigned char {
        return i < bytes.size() ? static_cast<unsigned char>(bytes.at(i)) : 0;
    };
    const auto endRow = [&] {
        PrintedRow row = state;
        row.text = line;
        out.rows.append(row);
        line.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = at(i);
        if (c == 0x0A) {
            endRow();
        } else if (c == 0x1B) {
            const unsigned char command = at(i + 1);
            if (command == '@') {
                ++out.initialisations;
                state = PrintedRow();
                i += 1;
            } else if (command == 'a') {
                state.align = at(i + 2) % 48;
                i += 2;
            } else if (command == 'E') {
                state.bold = at(i + 2) & 1;
                i += 2;
            } else if (command == 'd') {
                if (!line.isEmpty())
                    endRow();
                out.fedRows += at(i + 2);
                i += 2;
            } else if (command == 'p') {
                out.pulsesAt.append(int(out.rows.size()));
                i += 4;
            } else {
                out.unknown.append(bytes.mid(i, 2));
                i += 1;
            }
        } else if (c == 0x1D) {
            const unsigned char command = at(i + 1);
            if (command == '!') {
                state.widthTimes = ((at(i + 2) >> 4) & 7) + 1;
                state.heightTimes = (at(i + 2) & 7) + 1;
                i += 2;
            } else if (command == 'V') {
                const unsigned char mode = at(i + 2);
                out.cutsAt.append(int(out.rows.size()));
                if (mode == 1 || mode == 49 || mode == 66)
                    ++out.partialCuts;
                else
                    ++out.fullCuts;
                i += (mode == 65 || mode == 66) ? 3 : 2;
            } else if (command == 'v' && at(i + 2) == '0') {
                const int rowBytes = at(i + 4) | (at(i + 5) << 8);
                const int height = at(i + 6) | (at(i + 7) << 8);
                out.pictures.append(QSize(rowBytes * 8, height));
                out.picturesAt.append(int(out.rows.size()));
                i += 7 + qsizetype(rowBytes) * height;
            } else {
                out.unknown.append(bytes.mid(i, 2));
                i += 1;
            }
        } else if (c == 0x10 && at(i + 1) == 0x04) {
            ++out.statusRequests;
            i += 2;
        } else if (c < 0x20 || c == 0x7F) {
            out.unknown.append(char(c));
        } else {
            if (c >= 0x80)
                out.nonAscii = true;
            line.append(char(c));
        }
    }
    if (!line.isEmpty())
        out.unknown.append(line); // text never printed: no line feed after it
    return out;
}

} // namespace warmika::test
