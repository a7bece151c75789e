#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace warmika {

// Why a sale is undone: one of the usual reasons, chosen from a row of chips,
// or "Lainnya", which opens a field for the person's own words. Every chip is
// a Tab stop that Enter or Space picks.
class ReasonPicker : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kOther = QStringLiteral("Lainnya");

    explicit ReasonPicker(const QStringList &usual, QWidget *parent = nullptr);

    // The reason as it will be stored (typed words trimmed); empty until one
    // is chosen or typed.
    QString reason() const;

    QList<QPushButton *> chips() const { return m_chips; }
    QLineEdit *otherField() const { return m_other; }

Q_SIGNALS:
    void changed();
    // Enter in the field of one's own words.
    void submitted();

private:
    QButtonGroup *m_group = nullptr;
    QList<QPushButton *> m_chips;
    QLineEdit *m_other = nullptr;
};

} // namespace warmika
