/*
 * Shows whether an owner PIN is stored and lets the user create, replace or delete it. A stacked
 * widget holds a spinner, an error text and the actual content, and refresh() picks the page from
 * the ownerPinSet flag in the AppContext. The two button handlers don't touch the labels
 * themselves: after a successful change they mark that flag stale, and its changed signal leads
 * back to refresh(). The flag is shared with the rest of the program, so what this card shows
 * follows the flag and not a copy of its own.
 */
#include "features/people/owner_pin_section.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/settings_repository.h"
#include "features/people/change_owner_pin_dialog.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

OwnerPinSection::OwnerPinSection(AppContext &context, Navigator &navigator, QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"ownerPinSection"_s);
    setProperty("card", true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 16);
    outer->setSpacing(0);

    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);
    // The order in which pages are added matters, because refresh() selects by index: 0 is the
    // spinner, 1 the error label, 2 the content. A page inserted between them would shift the
    // numbers used there.
    auto *loading = new QWidget;
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addWidget(new ProgressSpinner(24, loading), 0, Qt::AlignLeft);
    m_pages->addWidget(loading);
    m_error = new QLabel;
    m_error->setObjectName(u"ownerPinError"_s);
    m_error->setProperty("role", u"error"_s);
    m_error->setWordWrap(true);
    m_pages->addWidget(m_error);

    // Has to come before the first refresh(), which writes to the chip, the explanation and the
    // buttons that makeContent() creates.
    m_pages->addWidget(makeContent());

    ComputedFlag &flag = m_context.ownerPinSet();
    // Connected before the computation is requested, so that a result arriving early is not
    // missed. The direct refresh() afterwards covers a flag that had settled already and may send
    // no signal.
    connect(&flag, &ComputedFlag::changed, this, &OwnerPinSection::refresh);
    flag.ensureComputed();
    refresh();
}

QWidget *OwnerPinSection::makeContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(MaterialIcon::label(u"lock"_s, 22, AppTheme::color(AppTheme::kPrimary)));
    auto *heading = new QLabel(u"PIN Pemilik"_s);
    heading->setProperty("textSize", u"body"_s);
    heading->setProperty("textWeight", u"semibold"_s);
    header->addWidget(heading, 1);
    m_chip = new QLabel;
    m_chip->setObjectName(u"ownerPinStatus"_s);
    m_chip->setAlignment(Qt::AlignCenter);
    m_chip->setProperty("look", u"statusChip"_s);
    header->addWidget(m_chip);
    column->addLayout(header);
    m_explanation = new QLabel;
    m_explanation->setObjectName(u"ownerPinExplanation"_s);
    m_explanation->setProperty("role", u"muted"_s);
    m_explanation->setWordWrap(true);
    column->addWidget(m_explanation);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_change = new QPushButton;
    m_change->setObjectName(u"changeOwnerPin"_s);
    m_change->setProperty("variant", u"outlined"_s);
    m_change->setCursor(Qt::PointingHandCursor);
    m_change->setAutoDefault(false);
    connect(m_change, &QPushButton::clicked, this, &OwnerPinSection::changePin);
    buttons->addWidget(m_change);
    m_clear = new QPushButton(u"Hapus PIN"_s);
    m_clear->setObjectName(u"clearOwnerPin"_s);
    m_clear->setProperty("variant", u"text"_s);
    m_clear->setProperty("tone", u"danger"_s);
    m_clear->setIcon(
        MaterialIcon::icon(u"delete_outline"_s, AppTheme::color(AppTheme::kError), 20));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, &OwnerPinSection::clearPin);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return content;
}

void OwnerPinSection::refresh()
{
    const ComputedFlag &flag = m_context.ownerPinSet();
    // Checked first, since neither an error nor a value can be shown before the flag has settled.
    // A later changed signal brings the method back here.
    if (!flag.hasSettled()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (flag.failed()) {
        // Said, not hidden: without it the owner would not know why the
        // buttons are missing.
        m_error->setText(u"Gagal memuat PIN Pemilik: "_s + flag.error());
        m_pages->setCurrentWidget(m_error);
        return;
    }
    // A settled flag without a value is treated as "not set", which leads to the warning text and
    // the "Buat PIN" button.
    const bool set = flag.value().value_or(false);
    m_chip->setText(set ? u"Aktif"_s : u"Belum diset"_s);
    // Set through the AppTheme helper because the tone changes while the chip is already on
    // screen, and Qt does not re-evaluate style sheet rules by itself when a dynamic property
    // changes.
    AppTheme::setProperty(m_chip, "tone", set ? u"success"_s : u"error"_s);
    m_explanation->setText(set ? u"PIN melindungi akses mode Pemilik di layar pilih pengguna."_s
                               : u"PIN belum diset. Pemilik bisa diakses siapa saja!"_s);
    m_change->setText(set ? u"Ganti PIN"_s : u"Buat PIN"_s);
    m_change->setIcon(MaterialIcon::icon(set ? u"password"_s : u"add"_s,
                                         AppTheme::color(AppTheme::kPrimary), 20));
    m_clear->setVisible(set);
    m_pages->setCurrentIndex(2);
}

void OwnerPinSection::changePin()
{
    // Read before the dialog opens and captured by value, so the closing message fits the state
    // the user started from: false gives "berhasil dibuat", true gives "berhasil diganti". By the
    // time the message is chosen the flag has been marked stale.
    const bool existed = m_context.ownerPinSet().value().value_or(false);
    guarded::then(ChangeOwnerPinDialog::ask(m_context, m_navigator, existed), this,
                  [this, existed](const std::optional<bool> &stored) {
                      // An empty optional means the dialog ended without a result, so nothing is
                      // marked stale and no message appears. Only the presence of a value counts
                      // here.
                      if (!stored)
                          return;
                      m_context.ownerPinSet().markStale();
                      m_navigator.showMessage(existed ? u"PIN berhasil diganti."_s
                                                      : u"PIN Pemilik berhasil dibuat."_s);
                  });
}

void OwnerPinSection::clearPin()
{
    const auto answer = m_navigator.confirm(
        {u"Hapus PIN Pemilik?"_s,
         u"Siapapun bisa mengakses mode Pemilik tanpa PIN. Lanjutkan hanya jika perangkat "
         u"selalu dalam penjagaan Anda."_s,
         u"Hapus PIN"_s, true});
    // Both branches return a future, so the whole sequence becomes the one future `cleared`.
    // Declining hands back a finished one, which ends the sequence quietly with the PIN untouched.
    const auto cleared = guarded::then(answer, this, [this](bool yes) {
        if (!yes)
            return QtFuture::makeReadyFuture();
        // Returned and not just started, so that a failure while clearing belongs to `cleared` and
        // reaches the handler below. The flag is marked stale only after the repository has
        // finished, otherwise it could be computed again from the old PIN.
        return guarded::then(m_context.settingsRepository().clearOwnerPin(), this, [this] {
            m_context.ownerPinSet().markStale();
            m_navigator.showMessage(u"PIN Pemilik dihapus."_s);
        });
    });
    guarded::onFailed(cleared, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal menghapus PIN: "_s + error);
    });
}

} // namespace warmika
