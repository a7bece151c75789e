/*
 * Lists the owner and the active cashiers and switches the running session to the chosen person
 * once the PIN has been accepted. Rows are rebuilt from scratch whenever the live cashier query or
 * the session reports a change, so they hold no state that must survive. A click asks for a PIN,
 * has a repository verify it, enters the session and then finishes the sheet. Since these steps
 * are asynchronous, the code checks that the sheet is still shown before it acts on an answer.
 */
#include "features/people/switch_user_sheet.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/people/pin_dialogs.h"
#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

SwitchUserSheet::SwitchUserSheet(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"switchUserSheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = new QLabel(u"Ganti Pengguna"_s, this);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the rows are the stops
    m_arrows = new ArrowKeyFocus(this);
    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The owner's row has a layout outside the ListPage, so it stays usable while the cashier list
    // is loading, empty or failed.
    m_ownerRow = new QVBoxLayout;
    rows->addLayout(m_ownerRow);
    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("look", u"rule"_s);
    rows->addWidget(divider);
    auto *cashiers = new QWidget;
    m_rows = new QVBoxLayout(cashiers);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The page wraps only the widget with the cashier rows and shows a bar or a message in its
    // place when there is no list to display.
    m_page = new ListPage(u"cashiers"_s, cashiers, body);
    m_page->setBusy(ListPage::Busy::Bar);
    m_page->setFailedWhat(u"daftar kasir"_s);
    m_page->setEmptyText(u"Belum ada profil kasir. Atur lewat menu \"Kelola Kasir\"."_s);
    m_page->message()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->addWidget(m_page);
    rows->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    setMinimumHeight(280);

    // The layouts, the page and the arrow-key helper must exist by now, as rebuild() uses them
    // all. The direct call at the end fills the sheet without waiting for a first signal.
    m_cashiers = m_context.cashierRepository().watchActiveCashiers();
    connect(m_cashiers.get(), &LiveQueryBase::changed, this, &SwitchUserSheet::rebuild);
    connect(&m_context.cashierSession(), &CashierSession::changed, this, &SwitchUserSheet::rebuild);
    rebuild();
}

SwitchUserSheet::~SwitchUserSheet() = default;

void SwitchUserSheet::show(AppContext &context, Navigator &navigator)
{
    // The bool is the sheet's result type and goes with the finish(this, true) calls below.
    // Nothing here waits for it: the switch itself has happened in the session by then.
    navigator.showSheet<bool>(new SwitchUserSheet(context, navigator));
}

void SwitchUserSheet::rebuild()
{
    // The keyboard starts on the row of whoever is on duty, and stays on a row
    // when the list changes under it.
    QWidget *focus = QApplication::focusWidget();
    // Worked out before the rows are deleted, because deleting the focused row would lose the
    // answer. Focus on something else, such as a dialog above the sheet, is left alone.
    const bool takeFocus =
        !Navigator::of(this)                    // still being built
        || (focus && (focus->isAncestorOf(this) // the sheet's own frame holds the keys
                      || (isAncestorOf(focus) && qobject_cast<QPushButton *>(focus))));
    // Deleting a layout item does not delete its widget, so both are removed. Any pointer to an
    // old row is invalid after this loop, which is why the arrow-key list is set again further
    // down.
    for (QLayout *layout : {static_cast<QLayout *>(m_ownerRow), static_cast<QLayout *>(m_rows)}) {
        while (QLayoutItem *item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    const CashierSession &session = m_context.cashierSession();
    m_ownerRow->addWidget(makeRow(u"ownerRow"_s, u"Pemilik"_s, u"Akses penuh — butuh PIN"_s,
                                  session.isOwner(), [this] { selectPemilik(); }));

    // The value is read only if the query has one; until then the page is told that there are no
    // entries.
    m_page->follow(*m_cashiers, m_cashiers->hasValue() ? m_cashiers->value().size() : 0);
    AppTheme::setProperty(m_page->message(), "role",
                          m_cashiers->hasError() ? u"error"_s : u"muted"_s);
    // Past this test the query's value can be read. In the other states the page shows its bar or
    // message and no cashier row is made.
    if (m_page->state() == ListPage::State::List) {
        const QString currentId = session.current() ? session.current()->id : QString();
        for (const Cashier &cashier : m_cashiers->value()) {
            // The handler keeps its own copy of the cashier, as the list it came from may be
            // replaced before the row is clicked.
            m_rows->addWidget(makeRow(u"cashierRow"_s, cashier.name, QString(),
                                      cashier.id == currentId,
                                      [this, cashier] { selectKasir(cashier); }));
        }
    }

    // Gathers the owner's row and the cashier rows into one list in visual order, so they are
    // handed to the arrow-key helper as a single sequence across the divider.
    QList<QWidget *> rows;
    QWidget *current = nullptr;
    for (QLayout *layout : {static_cast<QLayout *>(m_ownerRow), static_cast<QLayout *>(m_rows)}) {
        for (int i = 0; i < layout->count(); ++i) {
            auto *row = qobject_cast<QPushButton *>(layout->itemAt(i)->widget());
            if (!row)
                continue;
            rows << row;
            if (row->property("current").toBool())
                current = row;
        }
    }
    m_arrows->setItems(rows);
    // If no row is marked as current, the focus is not set at all.
    if (takeFocus && current)
        current->setFocus(Qt::OtherFocusReason);
}

// An empty subLabel decides more than the missing second line: it also gives the lower height of
// 52 instead of 64 and the person icon instead of the admin one. The "current" property is read
// back by rebuild() to find the row that gets the focus.
QWidget *SwitchUserSheet::makeRow(const QString &objectName, const QString &label,
                                  const QString &subLabel, bool current,
                                  std::function<void()> onClicked)
{
    auto *row = new QPushButton;
    row->setObjectName(objectName);
    row->setProperty("variant", u"text"_s);
    row->setProperty("current", current);
    row->setAccessibleName(label);
    row->setMinimumHeight(subLabel.isEmpty() ? 52 : 64);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    auto *icon = MaterialIcon::label(subLabel.isEmpty() ? u"person"_s : u"admin_panel_settings"_s,
                                     24, QColor(AppTheme::kNavy), row);
    layout->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new QLabel(label, row);
    name->setProperty("textSize", u"body"_s);
    texts->addWidget(name);
    if (!subLabel.isEmpty()) {
        auto *sub = new QLabel(subLabel, row);
        sub->setProperty("role", u"muted"_s);
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    if (current) {
        auto *check = MaterialIcon::label(u"check"_s, 24, QColor(AppTheme::kGreen), row);
        check->setObjectName(u"currentMark"_s);
        layout->addWidget(check);
    }
    // The labels cover most of the button, and without this they could take the mouse events meant
    // for it.
    for (QLabel *l : row->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(row, &QPushButton::clicked, this, std::move(onClicked));
    return row;
}

void SwitchUserSheet::selectKasir(const Cashier &cashier)
{
    const auto pin = PinDialogs::askPin(m_navigator, u"PIN — "_s + cashier.name, QString());
    // The cashier is captured by value because the reference leads into the clicked row's handler,
    // and a rebuild can delete that row while the PIN dialog is open.
    guarded::then(pin, this, [this, cashier](const std::optional<QString> &pin) {
        // "Masuk" also works on an empty field, so an empty text is treated like a cancelled
        // dialog and no verification is started.
        if (!pin || pin->isEmpty())
            return;
        const auto checked =
            guarded::then(m_context.cashierRepository().verifyPin(cashier.id, *pin), this,
                          [this, cashier](bool ok) {
                              // The sheet may have been closed while the PIN was being verified.
                              // Without this test a late answer would still change who is on duty.
                              if (!m_navigator.isShown(this))
                                  return;
                              if (!ok) {
                                  m_navigator.showMessage(u"PIN salah."_s);
                                  return;
                              }
                              // The session is switched before the sheet closes, so whoever sees
                              // it close already finds the new person on duty.
                              m_context.cashierSession().enterAsCashier(cashier);
                              m_navigator.finish(this, true);
                          });
        guarded::onFailed(checked, this, [this](const QString &error) {
            m_navigator.showMessage(u"Gagal: "_s + error);
        });
    });
}

void SwitchUserSheet::selectPemilik()
{
    SettingsRepository &settings = m_context.settingsRepository();
    // Asks first whether there is a PIN to compare with. If not, the sheet only points to the main
    // screen, because it has no way of creating one.
    const auto asked = guarded::then(settings.hasOwnerPin(), this, [this](bool hasPin) {
        if (!m_navigator.isShown(this))
            return;
        if (!hasPin) {
            m_navigator.showMessage(u"PIN Pemilik belum diatur. Masuk sebagai Pemilik "
                                    u"dari layar utama."_s);
            return;
        }
        const auto pin = PinDialogs::askPin(m_navigator, u"PIN Pemilik"_s, QString());
        guarded::then(pin, this, [this](const std::optional<QString> &pin) {
            // As with cashiers, a cancelled dialog and an empty field both end the attempt without
            // a message.
            if (!pin || pin->isEmpty())
                return;
            guarded::then(m_context.settingsRepository().verifyOwnerPin(*pin), this,
                          [this](bool ok) {
                              if (!m_navigator.isShown(this))
                                  return;
                              if (!ok) {
                                  m_navigator.showMessage(u"PIN salah."_s);
                                  return;
                              }
                              m_context.cashierSession().enterAsOwner();
                              m_navigator.finish(this, true);
                          });
        });
    });
    guarded::onFailed(asked, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal: "_s + error);
    });
}

} // namespace warmika
