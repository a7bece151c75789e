#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

class Navigator;

// A dialog with one name field, focused at once, and "Batal" / "Simpan":
// the quick add on the product form and the rename in category management.
class CategoryNameDialog
{
public:
    // "Simpan" or Enter gives the trimmed text (possibly empty); "Batal",
    // Esc or a click beside the dialog gives nothing.
    static QFuture<std::optional<QString>> ask(Navigator &navigator, const QString &title,
                                               const QString &hint,
                                               const QString &initialText = {});
};

} // namespace warmika
