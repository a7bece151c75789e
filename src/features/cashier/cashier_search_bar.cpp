/*
 * Keeps a text box and the program's shared search text equal in both directions. Typing flows
 * from the box into the filter, and a change made elsewhere comes back through the filter's
 * signal, where a comparison of the two texts ends the loop. Enter, Down and the barcode button
 * only leave as signals, so what they lead to is decided by whoever listens.
 */
#include "features/cashier/cashier_search_bar.h"

#include "data/providers/product_filter_notifier.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/search_field.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace warmika {

CashierSearchBar::CashierSearchBar(ProductFilterNotifier &filter, QWidget *parent)
    : QWidget(parent)
    , m_filter(filter)
{
    setObjectName(u"cashierSearchBar"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 8);
    row->setSpacing(0);

    m_field = searchField(u"cashierSearch"_s, u"Cari atau scan barang… (F3)"_s, this, false);
    m_scan = m_field->addAction(
        MaterialIcon::icon(u"qr_code_scanner"_s, AppTheme::color(AppTheme::kNavy)),
        QLineEdit::TrailingPosition);
    m_scan->setObjectName(u"scanBarcode"_s);
    m_scan->setToolTip(u"Pindai barcode"_s);
    m_scan->setText(u"Pindai barcode"_s);
    // Set before textChanged is connected, so taking over the current search text does not write
    // it back to the filter.
    m_field->setText(filter.searchQuery());
    row->addWidget(m_field);
    m_field->installEventFilter(this);

    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_filter.setSearchQuery(text); });
    connect(m_field, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT submitted(m_field->text()); });
    connect(m_scan, &QAction::triggered, this, [this] {
        focusField();
        Q_EMIT scanRequested();
    });
    // Another screen may change the shared text (Esc, a finished lookup).
    connect(&filter, &ProductFilterNotifier::changed, this, [this] {
        if (m_field->text() != m_filter.searchQuery())
            m_field->setText(m_filter.searchQuery());
    });
}

void CashierSearchBar::clear()
{
    m_field->clear();
    // A box that is already empty emits no textChanged, so the shared text is emptied directly as
    // well.
    m_filter.setSearchQuery(QString());
}

bool CashierSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out so that Down on the number pad counts too; Shift+Down or
        // Ctrl+Down stays with the field.
        if (key->key() == Qt::Key_Down &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Q_EMIT downPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CashierSearchBar::focusField()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
}

} // namespace warmika
