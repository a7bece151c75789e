#include "features/people/switch_user_sheet.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/people/pin_dialogs.h"
#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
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
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    setMinimumHeight(280);

    m_cashiers = m_context.cashierRepository().watchActiveCashiers();
    connect(m_cashiers.get(), &LiveQueryBase::changed, this, &SwitchUserSheet::rebuild);
    connect(&m_context.cashierSession(), &CashierSession::changed, this, &SwitchUserSheet::rebuild);
    rebuild();
}

SwitchUserSheet::~SwitchUserSheet() = default;

void SwitchUserSheet::show(AppContext &context, Navigator &navigator)
{
    navigator.showSheet<bool>(new SwitchUserSheet(context, navigator));
}

void SwitchUserSheet::rebuild()
{
    // The keyboard starts on the row of whoever is on duty, and stays on a row
    // when the list changes under it.
    QWidget *focus = QApplication::focusWidget();
    const bool takeFocus =
        !Navigator::of(this)                    // still being built
        || (focus && (focus->isAncestorOf(this) // the sheet's own frame holds the keys
                      || (isAncestorOf(focus) && qobject_cast<QPushButton *>(focus))));
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const CashierSession &session = m_context.cashierSession();
    m_rows->addWidget(makeRow(u"ownerRow"_s, u"Pemilik"_s, u"Akses penuh — butuh PIN"_s,
                              session.isOwner(), [this] { selectPemilik(); }));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(u"color: #E0E3E8;"_s);
    m_rows->addWidget(divider);

    if (m_cashiers->hasError()) {
        auto *error = new QLabel(u"Gagal memuat daftar kasir: "_s + m_cashiers->errorText());
        error->setObjectName(u"cashiersError"_s);
        error->setProperty("role", u"error"_s);
        error->setWordWrap(true);
        m_rows->addWidget(error);
    } else if (!m_cashiers->hasValue()) {
        auto *busy = new QProgressBar;
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        m_rows->addWidget(busy);
    } else if (m_cashiers->value().isEmpty()) {
        auto *empty = new QLabel(u"Belum ada profil kasir. Atur lewat menu \"Kelola Kasir\"."_s);
        empty->setObjectName(u"noCashiers"_s);
        empty->setProperty("role", u"muted"_s);
        empty->setWordWrap(true);
        m_rows->addWidget(empty);
    } else {
        const QString currentId = session.current() ? session.current()->id : QString();
        for (const Cashier &cashier : m_cashiers->value()) {
            m_rows->addWidget(makeRow(u"cashierRow"_s, cashier.name, QString(),
                                      cashier.id == currentId,
                                      [this, cashier] { selectKasir(cashier); }));
        }
    }
    m_rows->addStretch();

    QList<QWidget *> rows;
    QWidget *current = nullptr;
    for (int i = 0; i < m_rows->count(); ++i) {
        auto *row = qobject_cast<QPushButton *>(m_rows->itemAt(i)->widget());
        if (!row)
            continue;
        rows << row;
        if (row->property("current").toBool())
            current = row;
    }
    m_arrows->setItems(rows);
    if (takeFocus && current)
        current->setFocus(Qt::OtherFocusReason);
}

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
    name->setStyleSheet(u"font-size: 15px; color: #1A1C20;"_s);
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
    for (QLabel *l : row->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(row, &QPushButton::clicked, this, std::move(onClicked));
    return row;
}

void SwitchUserSheet::selectKasir(const Cashier &cashier)
{
    const auto pin = PinDialogs::askPin(m_navigator, u"PIN — "_s + cashier.name, QString());
    guarded::then(pin, this, [this, cashier](const std::optional<QString> &pin) {
        if (!pin || pin->isEmpty())
            return;
        const auto checked =
            guarded::then(m_context.cashierRepository().verifyPin(cashier.id, *pin), this,
                          [this, cashier](bool ok) {
                              if (!m_navigator.isShown(this))
                                  return;
                              if (!ok) {
                                  m_navigator.showMessage(u"PIN salah."_s);
                                  return;
                              }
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
