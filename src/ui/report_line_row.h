#pragma once

#include <QWidget>

class QLabel;

namespace warmika {

// One line of a report's section: the label at the left (with a muted note
// after it, "3 transaksi"), the value at the right; a total in semi-bold.
// The value's look follows its `tone`: "" plain, or a label role of the theme
// ("error", "success").
class ReportLineRow : public QWidget
{
    Q_OBJECT

public:
    ReportLineRow(const QString &label, const QString &value, bool total = false,
                  const QString &note = {}, QWidget *parent = nullptr);

    void setValue(const QString &value, const QString &tone = {});
    QString labelText() const;
    QString valueText() const;

private:
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
};

} // namespace warmika
