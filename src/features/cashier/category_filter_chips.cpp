/*
 * Turns a live category query into a row of checkable buttons that set the category of the shared
 * product filter. A change of the query throws the chips away and builds them anew, while a change
 * of the filter only moves the check mark. The filter holds the selection, and the chips are
 * matched against it through their categoryId property.
 */
#include "features/cashier/category_filter_chips.h"

#include "data/providers/app_context.h"
#include "data/providers/product_filter_notifier.h"
#include "features/customers/live_query_retirement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace warmika {

CategoryFilterChips::CategoryFilterChips(AppContext &context, ProductFilterNotifier &filter,
                                         QWidget *parent)
    : QScrollArea(parent)
    , m_context(context)
    , m_filter(filter)
{
    setObjectName(u"categoryChips"_s);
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

    m_categories = m_context.productRepository().watchCategories();
    connect(m_categories.get(), &LiveQueryBase::changed, this, &CategoryFilterChips::rebuild);
    connect(&m_filter, &ProductFilterNotifier::changed, this, &CategoryFilterChips::showSelection);
    // Gives the row its first state without waiting for a signal; a query with no value yet leaves
    // it empty until changed arrives.
    rebuild();
}

CategoryFilterChips::~CategoryFilterChips()
{
    retireLiveQuery(std::move(m_categories), m_context.database());
}

QList<QPushButton *> CategoryFilterChips::chips() const
{
    return m_chips;
}

void CategoryFilterChips::rebuild()
{
    // Deletion waits for the event loop, so the old chips are hidden at once and dropped from
    // m_chips, or showSelection would later touch dead pointers.
    for (QPushButton *chip : std::as_const(m_chips)) {
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    // takeAt hands over the item, which must be deleted here; this also removes the old stretch,
    // which would otherwise pile up with every rebuild.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    if (!m_categories->hasValue() || m_categories->hasError())
        return; // an empty strip of the same height stands in

    const auto addChip = [this](const QString &label, std::optional<QString> categoryId) {
        auto *chip = new QPushButton(label, m_row);
        chip->setObjectName(u"categoryChip"_s);
        chip->setProperty("chip", true);
        // No category is stored as an empty string, the same form showSelection gives an unset
        // filter, so "Semua" is checked then.
        chip->setProperty("categoryId", categoryId.value_or(QString()));
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::NoFocus); // the search box keeps the keyboard
        chip->setCursor(Qt::PointingHandCursor);
        // Qt toggles the button before clicked is emitted, so a tap on the selected chip arrives
        // here with that chip unchecked.
        connect(chip, &QPushButton::clicked, this, [this, categoryId] {
            m_filter.setCategoryId(categoryId);
            showSelection(); // a tap on the selected chip keeps it selected
        });
        m_layout->addWidget(chip);
        m_chips.append(chip);
    };
    addChip(u"Semua"_s, std::nullopt);
    for (const Category &category : m_categories->value())
        addChip(category.name, category.id);
    m_layout->addStretch(1);
    showSelection();
}

void CategoryFilterChips::showSelection()
{
    const QString selected = m_filter.categoryId().value_or(QString());
    for (QPushButton *chip : std::as_const(m_chips))
        chip->setChecked(chip->property("categoryId").toString() == selected);
}

void CategoryFilterChips::wheelEvent(QWheelEvent *event)
{
    // The wheel's up/down turns the row sideways; the bar clamps to its range.
    QScrollBar *bar = horizontalScrollBar();
    // Fine pixel steps win over wheel angles, and in either one the vertical part wins over the
    // horizontal. A wheel notch of 120 upwards moves a bar from 200 to 80, and from 50 to its
    // minimum of 0.
    const QPoint pixels = event->pixelDelta();
    const int delta = !pixels.isNull() ? (pixels.y() != 0 ? pixels.y() : pixels.x())
                                       : (event->angleDelta().y() != 0 ? event->angleDelta().y()
                                                                       : event->angleDelta().x());
    bar->setValue(bar->value() - delta);
    event->accept();
}

} // namespace warmika
