#pragma once

// The payment sheet's parts as a test reaches them.
#include "data/db/tables/enums.h"
#include "support/screen_parts.h"

#include <QPushButton>

#include <stdexcept>

namespace warmika::test {

// The segment of the sheet's ways of payment for `method`, by what it reads.
inline QPushButton *methodSegment(const QObject *sheet, PaymentMethod method)
{
    const QString label = method == PaymentMethod::cash     ? QStringLiteral("Tunai")
                          : method == PaymentMethod::qris   ? QStringLiteral("QRIS")
                          : method == PaymentMethod::edc    ? QStringLiteral("EDC")
                          : method == PaymentMethod::credit ? QStringLiteral("Utang")
                                                            : QString();
    for (QPushButton *segment :
         sheet->findChildren<QPushButton *>(QStringLiteral("methodSegment"))) {
        if (segment->text() == label)
            return segment;
    }
    qWarning("no payment segment \"%s\"", qPrintable(label));
    throw std::runtime_error("no payment segment");
}

} // namespace warmika::test
