/*
 * Reads typed amounts and counts into whole 64-bit numbers, or says why it cannot. Both entry
 * points share readWhole(), which strips sign, currency prefix and zero decimals, checks the shape
 * of what is left and only then adds up the digits. The flag it takes decides whether "Rp" and
 * ",-" are accepted.
 */
#include "core/money_text.h"

using namespace Qt::StringLiterals;

namespace warmika::money {

namespace {

// ASCII digits only, because the value is later taken as the distance from "0"; QChar::isDigit()
// would let other scripts through.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "1234" or "1.234.567": digits with "." before every third digit from the end.
bool isWholeBody(QStringView body)
{
    if (body.isEmpty())
        return false;
    const qsizetype firstDot = body.indexOf(u'.');
    if (firstDot < 0) {
        for (const QChar c : body) {
            if (!isDigit(c))
                return false;
        }
        return true;
    }
    if (firstDot == 0 || firstDot > 3)
        return false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // From the first dot on, every fourth place must be a dot: in "1.234.567" these are
        // indexes 1 and 5.
        const bool dotHere = i >= firstDot && (i - firstDot) % 4 == 0;
        if (dotHere ? body.at(i) != u'.' : !isDigit(body.at(i)))
            return false;
    }
    // The last group must be complete: "1.234" has 5 - 1 = 4 and passes, "1.23" has 4 - 1 = 3 and
    // fails.
    return (body.size() - firstDot) % 4 == 0;
}

Reading readWhole(QStringView text, bool rupiah)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return {std::nullopt, Reading::Problem::Empty};
    bool negative = false;
    bool signed_ = false;
    // Takes one sign at most, before or after the prefix, so "-Rp 5.000" and "Rp -5.000" read
    // alike. A second sign stays in the text and fails the shape check.
    const auto takeSign = [&] {
        if (signed_ || t.isEmpty() || (t.front() != u'-' && t.front() != u'+'))
            return;
        signed_ = true;
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
    };
    takeSign();
    if (rupiah && t.startsWith(u"rp"_s, Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.startsWith(u'.'))
            t = t.mid(1);
        t = t.trimmed();
        takeSign();
    }
    // Whole Rupiah in the Indonesian accounting style: ",-" or ",00" after
    // the thousands. Other decimals are refused, not rounded.
    if (rupiah && t.endsWith(u",-"_s))
        t.chop(2);
    else if (t.endsWith(u",00"_s))
        t.chop(3);
    if (!isWholeBody(t))
        return {std::nullopt, Reading::Problem::NotWhole};

    // Added up digit by digit: a magnitude one past the largest value is the
    // smallest negative one.
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    for (const QChar c : t) {
        if (c == u'.')
            continue;
        const quint64 digit = quint64(c.unicode() - u'0');
        // Tests before multiplying, so the sum cannot wrap. For ...5808 the magnitude is ...580 at
        // the last digit 8: the positive limit allows ...579 and refuses it, the negative one
        // allows ...580.
        if (magnitude > (limit - digit) / 10)
            return {std::nullopt, Reading::Problem::TooLarge};
        magnitude = magnitude * 10 + digit;
    }
    const qint64 value = negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    return {value, Reading::Problem::None};
}

} // namespace

Reading read(QStringView text)
{
    return readWhole(text, true);
}

Reading readCount(QStringView text)
{
    return readWhole(text, false);
}

} // namespace warmika::money
