#pragma once

#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace warmika::test {

// Every way of writing an amount that a shop may type, paste or import, with
// what it reads as (nothing: refused). The parser, the import, the product form
// and the amount fields all run through this one table, so none of them can
// read a text differently from the others.
struct MoneyText
{
    const char *tag;
    QString text;
    std::optional<qint64> value;
};

inline const QList<MoneyText> &moneyTexts()
{
    using namespace Qt::StringLiterals;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const std::optional<qint64> refused;
    static const QList<MoneyText> texts = {
        {"digits", u"15000"_s, 15000},
        {"zero", u"0"_s, 0},
        {"leading zeros", u"00120"_s, 120},
        {"spaces around", u" 7500 "_s, 7500},
        {"thousands", u"15.000"_s, 15000},
        {"millions", u"1.234.567"_s, 1234567},
        {"Rp space", u"Rp 15.000"_s, 15000},
        {"Rp joined", u"Rp15.000"_s, 15000},
        {"Rp. lower", u"rp. 15.000"_s, 15000},
        {"Rp ,00", u"Rp 15.000,00"_s, 15000},
        {"Rp ,-", u"Rp 15.000,-"_s, 15000},
        {"digits ,00", u"15000,00"_s, 15000},
        {"non-breaking", u"\u00A0Rp\u00A015.000 "_s, 15000},
        {"plus", u"+5000"_s, 5000},
        {"plus Rp", u"+Rp 5.000"_s, 5000},
        {"Rp plus", u"Rp +5.000"_s, 5000},
        {"minus", u"-3"_s, -3},
        {"minus Rp", u"-Rp 5.000"_s, -5000},
        {"largest", u"9223372036854775807"_s, max},
        {"smallest", u"-9223372036854775808"_s, min},
        {"one past the largest", u"9223372036854775808"_s, refused},
        {"forty digits", QString(40, u'9'), refused},
        {"decimal comma", u"6.500,50"_s, refused},
        {"half", u"12,5"_s, refused},
        {"decimal point", u"15000.50"_s, refused},
        {"english thousands", u"1,000"_s, refused},
        {"short group", u"15.00"_s, refused},
        {"long group", u"1.2345"_s, refused},
        {"inner space", u"15 000"_s, refused},
        {"two signs", u"+-5"_s, refused},
        {"sign after", u"5-"_s, refused},
        {"text", u"gratis"_s, refused},
        {"Rp alone", u"Rp"_s, refused},
        {"empty", QString(), refused},
    };
    return texts;
}

} // namespace warmika::test
