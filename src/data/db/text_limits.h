#pragma once

#include <QString>

#include <vector>

// How long a free text may be, at every way into the file: a form's field
// takes no more, a catalog row with more is refused, and so is a backup that
// holds more. Generous for any real shop (a product name of 200 characters is
// seven lines of a 58 mm receipt), and far below what makes a name a burden to
// every screen that shows it.
namespace warmika::TextLimits {

inline constexpr int kProductName = 200;
inline constexpr int kVariantName = 200;
inline constexpr int kCategoryName = 100;
inline constexpr int kCustomerName = 200;
inline constexpr int kCashierName = 100;
// A product's or a variant's SKU or barcode.
inline constexpr int kCode = 100;
inline constexpr int kUnit = 50;
inline constexpr int kPhone = 50;
// The bank or EDC machine of a card payment, kept in the sale's note.
inline constexpr int kBankName = 100;
// A note: of a customer, a stock entry, a repayment.
inline constexpr int kNote = 1000;
// One line of the shop's profile (name, address, e-mail, ...).
inline constexpr int kProfileLine = 300;
// The shop's description.
inline constexpr int kProfileText = 1000;
// Any other text a file stores: ids, codes the program makes, a picture's
// path, the name a sale kept of its product, a setting.
inline constexpr int kAnyText = 4096;

struct ColumnLimit
{
    const char *table;
    const char *column;
    int maxChars;
};

// The free texts of the tables, with their limits; every other text column
// has kAnyText.
const std::vector<ColumnLimit> &columns();

// The limit of a text column.
int of(const QString &table, const QString &column);

// "Nama produk paling banyak 200 karakter" and the like, for a row or a field.
QString tooLongMessage(const QString &what, int maxChars);

} // namespace warmika::TextLimits
