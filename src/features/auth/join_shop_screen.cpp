/*
 * Shows how far the shop's data has come in and, while the status is Offline or Failing, a button
 * that calls the callback handed in, with Enter as its key. The constructor builds the column
 * first, because showState() and the key handler use the widgets buildColumn() creates. From then
 * on each SyncStatus::changed runs showState(), which sets the widgets from the status alone, so
 * the screen keeps no state of its own to fall out of step.
 */
#include "features/auth/join_shop_screen.h"

#include "data/providers/sync_status.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/secondary_button.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

JoinShopScreen::JoinShopScreen(SyncStatus &status, KeyHub &keys,
                               std::function<void()> openWithoutWaiting, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_openWithoutWaiting(std::move(openWithoutWaiting))
{
    setObjectName(u"joinShopScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    QWidget *column = buildColumn();
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    // Both the main Enter key and the keypad's count. The key is claimed only while the button
    // shows, that is while the download is stalled. click() sends it down the same path as the
    // mouse.
    m_keys = keys.add([this](const QKeyEvent &key) {
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !m_skip->isVisible() ||
            !isVisible())
            return false;
        m_skip->click();
        return true;
    });
    connect(&m_status, &SyncStatus::changed, this, &JoinShopScreen::showState);
    // The signal tells of later changes only, so the first state is drawn by hand; without this
    // the button would show even when nothing is stalled.
    showState();
}

// The sign, what is happening and why, the progress and the way past it.
QWidget *JoinShopScreen::buildColumn()
{
    auto *column = new QWidget(this);
    column->setMaximumWidth(420);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        MaterialIcon::label(u"cloud_download"_s, 64, AppTheme::color(AppTheme::kPrimary), column),
        0, Qt::AlignHCenter);
    auto *title = new QLabel(u"Menyiapkan data toko"_s, column);
    title->setProperty("role", u"title"_s);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *why = new QLabel(u"Komputer ini bergabung dengan toko Anda. Kasir dibuka setelah "
                           u"produk, stok, pelanggan, utang, dan penjualan toko terambil."_s,
                           column);
    why->setProperty("role", u"muted"_s);
    why->setAlignment(Qt::AlignCenter);
    why->setWordWrap(true);
    layout->addWidget(why);
    m_progress = new QProgressBar(column);
    m_progress->setObjectName(u"joinProgress"_s);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_progressText = new QLabel(column);
    m_progressText->setObjectName(u"joinProgressText"_s);
    m_progressText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_progressText);
    m_problem = new QLabel(column);
    m_problem->setObjectName(u"joinProblem"_s);
    m_problem->setProperty("role", u"error"_s);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    layout->addWidget(m_problem);
    m_skip = new SecondaryButton(u"Buka kasir tanpa menunggu"_s, [this] {
        if (m_openWithoutWaiting)
            m_openWithoutWaiting();
    });
    m_skip->setObjectName(u"openWithoutWaiting"_s);
    m_skip->setKeyBadge(u"Enter"_s);
    layout->addWidget(m_skip);
    return column;
}

void JoinShopScreen::showState()
{
    const SyncState &state = m_status.value();
    const bool stalled =
        state.phase == SyncState::Phase::Offline || state.phase == SyncState::Phase::Failing;
    // The bar counts in thousandths: 450 of 1800 gives 450 * 1000 / 1800 = 250. Multiplying first
    // matters, as whole-number division would otherwise give 0 until the end. The cap holds the
    // bar at full when more arrives than the total named, and a total of 0 never reaches the
    // division.
    if (state.joinTotal > 0) {
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(qMin<qint64>(1000, state.joinDone * 1000 / state.joinTotal)));
    } else {
        m_progress->setRange(0, 0); // not known yet: it moves all the same
    }
    // A copy set to Joining keeps this line on the progress even while stalled; the real phase's
    // text goes to the problem line below.
    SyncState progress = state;
    progress.phase = SyncState::Phase::Joining;
    m_progressText->setText(progress.text());
    // Waiting on a network that is gone would lock the shop out of selling.
    m_problem->setVisible(stalled);
    m_problem->setText(stalled ? state.text() + u". Data diambil lagi begitu server bisa "_s
                                                u"dihubungi; Anda bisa mulai berjualan."_s
                               : QString());
    m_skip->setVisible(stalled);
    // Runs on each status change, so the focus moves only when the button does not have it yet.
    if (stalled && !m_skip->hasFocus())
        m_skip->setFocus();
}

} // namespace warmika
