#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace warmika {

// The input row under the category list: a name field and a "+" button. The
// button or Enter hands the trimmed name on with the sort order 9999, so a new
// category goes last until the next reorder; an empty name does nothing.
class AddCategoryRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kSortOrderLast = 9999;

    // Called with the name and the sort order; it reports whether the category
    // was stored, and the field is emptied only then.
    using AddAction = std::function<void(const QString &name, qint64 sortOrder,
                                         std::function<void(bool stored)> done)>;

    explicit AddCategoryRow(AddAction add, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *addButton() const { return m_button; }

    void submit();

private:
    AddAction m_add;
    QLineEdit *m_field = nullptr;
    QToolButton *m_button = nullptr;
};

} // namespace warmika
