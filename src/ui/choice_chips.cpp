/*
 * Keeps a row of checkable buttons in step with one stored selection. A tap only emits the id; the
 * owner answers with setSelected, and the checked marks are always redrawn from the stored value,
 * not from what the button did by itself.
 */
#include "ui/choice_chips.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace warmika {

ChoiceChips::ChoiceChips(const QString &allLabel, QWidget *parent)
    : QScrollArea(parent)
    , m_allLabel(allLabel)
{
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A thin bar that is always there, so a mouse user sees the row scrolls.
    setStyleSheet(uR"CSS(
QScrollBar:horizontal { height: 3px; margin: 0 12px; background: transparent; }
QScrollBar::handle:horizontal { background: rgba(26, 28, 32, 0.30); border-radius: 1px;
    min-width: 24px; }
QPushButton[chip="true"] { min-height: 30px; max-height: 30px; padding: 0 14px; }
)CSS"_s);

    m_row = new QWidget;
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(12, 2, 12, 5);
    m_layout->setSpacing(8);
    setWidget(m_row);
}

void ChoiceChips::clearChoices()
{
    for (QPushButton *chip : std::as_const(m_chips)) {
        // Hidden at once but deleted later, because a listener of `chosen` may rebuild the row
        // while the tapped chip is still handling its click.
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    // Frees the layout's items, the end stretch among them; the chips themselves are handled
    // above.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
}

void ChoiceChips::setChoices(const QList<Choice> &choices)
{
    clearChoices();
    const auto addChip = [this](const QString &label, std::optional<QString> id) {
        auto *chip = new QPushButton(label, m_row);
        chip->setObjectName(u"choiceChip"_s);
        chip->setProperty("chip", true);
        // No id is stored as an empty string, so a choice needs a non-empty id to be told apart
        // from the "everything" chip.
        chip->setProperty("choiceId", id.value_or(QString()));
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::NoFocus); // the search box keeps the keyboard
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, id] {
            Q_EMIT chosen(id);
            showSelection(); // a tap on the selected chip keeps it selected
        });
        m_layout->addWidget(chip);
        m_chips.append(chip);
    };
    addChip(m_allLabel, std::nullopt);
    for (const Choice &choice : choices)
        addChip(choice.name, choice.id);
    m_layout->addStretch(1);
    // The selection survives a rebuild, so it may be set before the choices arrive. An id that
    // matches no choice leaves every chip unchecked.
    showSelection();
}

void ChoiceChips::setSelected(const std::optional<QString> &id)
{
    m_selected = id;
    showSelection();
}

void ChoiceChips::showSelection()
{
    const QString selected = m_selected.value_or(QString());
    for (QPushButton *chip : std::as_const(m_chips))
        chip->setChecked(chip->property("choiceId").toString() == selected);
}

void ChoiceChips::wheelEvent(QWheelEvent *event)
{
    // The wheel's up/down turns the row sideways; the bar clamps to its range.
    QScrollBar *bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta();
    // Pixel steps win over wheel angles, and vertical over horizontal. A notch down of -120 moves
    // the bar from 50 to 170.
    const int delta = !pixels.isNull() ? (pixels.y() != 0 ? pixels.y() : pixels.x())
                                       : (event->angleDelta().y() != 0 ? event->angleDelta().y()
                                                                       : event->angleDelta().x());
    bar->setValue(bar->value() - delta);
    // Accepted even at the end of the row, so an outer scroll area does not start moving instead.
    event->accept();
}

} // namespace warmika
