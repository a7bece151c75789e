#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

class QHBoxLayout;
class QPushButton;

namespace warmika {

// A row of filter chips 40 high that scrolls sideways, also with a plain mouse
// wheel: one chip for "everything" (no id) and one per (id, name) choice. The
// area that shows it feeds the choices and keeps the selection; a tap reports
// the chosen id. Without choices (still loading, or unreadable) the row stays
// empty at the same height.
//
//     auto *chips = new ChoiceChips(u"Semua"_s, this);
//     connect(chips, &ChoiceChips::chosen, &filter, &ProductFilterNotifier::setCategoryId);
//     chips->setChoices({{category.id, category.name}, ...});
class ChoiceChips : public QScrollArea
{
    Q_OBJECT

public:
    struct Choice
    {
        QString id;
        QString name;
    };

    static constexpr int kHeight = 40;

    explicit ChoiceChips(const QString &allLabel, QWidget *parent = nullptr);

    // The "everything" chip first, then one chip per choice, in order.
    void setChoices(const QList<Choice> &choices);
    // Leaves the row empty.
    void clearChoices();
    // Checks the chip of `id` (the "everything" chip for none).
    void setSelected(const std::optional<QString> &id);

    // "Everything" first, then the choices, in order.
    QList<QPushButton *> chips() const { return m_chips; }

Q_SIGNALS:
    void chosen(const std::optional<QString> &id);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void showSelection();

    QString m_allLabel;
    std::optional<QString> m_selected;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QList<QPushButton *> m_chips;
};

} // namespace warmika
