/*
 * Holds back the window's close event while a backup runs, then closes the window itself. The
 * first close request starts the deadline and asks whether a backup is needed; the answer leads
 * either straight to closing or to a notice with live progress. Success, failure, the owner's
 * choice and the deadline all meet in closeForGood(), where a done flag lets only the first of
 * them act.
 */
#include "app/close_backup.h"

#include "core/guarded_future.h"
#include "data/providers/backup_service.h"
#include "ui/dialog_card.h"
#include "ui/navigator.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace warmika {

CloseBackup::CloseBackup(QWidget &window, Navigator &navigator, BackupService &backups,
                         std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_navigator(navigator)
    , m_backups(backups)
    , m_limit(limit)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &CloseBackup::timedOut);
    // The bar and label are guarded pointers, null before the notice is built and again once it is
    // destroyed, so a progress signal at such a time is dropped.
    connect(&m_progress, &QFutureWatcher<BackupEntry>::progressValueChanged, this,
            [this](int value) {
                if (m_bar)
                    m_bar->setValue(value);
                if (m_percent)
                    m_percent->setText(u"%1%"_s.arg(value));
            });
    m_window.installEventFilter(this);
}

CloseBackup::~CloseBackup()
{
    // Uses the window reference, so the window must still exist when this object is destroyed.
    m_window.removeEventFilter(this);
}

QString CloseBackup::timeoutMessage(std::chrono::milliseconds limit)
{
    // The cast drops fractions: 30000 ms reads as 30 seconds, 1500 ms as 1.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    return u"cadangan saat program ditutup belum selesai setelah %1 detik dan dihentikan "
           u"(folder cadangan terlalu lambat). Cadangan sebelumnya tetap disimpan."_s.arg(seconds);
}

bool CloseBackup::eventFilter(QObject *watched, QEvent *event)
{
    // Once m_done is set the event passes through; without that test the close() in closeForGood()
    // would be held back as well.
    if (watched != &m_window || event->type() != QEvent::Close || m_done)
        return QObject::eventFilter(watched, event);
    event->ignore();
    if (!m_waiting)
        begin();
    // Swallows the event so the window does not handle it and accept the close. Further close
    // requests while waiting end here too, without starting a second backup.
    return true;
}

void CloseBackup::begin()
{
    m_waiting = true;
    // From the moment the owner asked: a worker busy with something else
    // counts against the limit too.
    m_deadline.start(m_limit);
    const QFuture<bool> needed = m_backups.isClosingBackupNeeded();
    guarded::then(needed, this, [this](bool yes) {
        // The deadline may have closed everything before this answer came.
        if (m_done)
            return;
        if (yes)
            backUp();
        else
            closeForGood();
    });
    // If the question itself fails, the window closes without a backup instead of staying open.
    guarded::onFailed(needed, this, [this](const QString &) { closeForGood(); });
}

void CloseBackup::backUp()
{
    m_backup = m_backups.backUpAtClosing();
    m_progress.setFuture(m_backup);

    auto *card = new DialogCard(u"Mencadangkan data…"_s);
    card->setObjectName(u"closingBackupNotice"_s);
    card->setTitleIcon(u"backup"_s);
    card->setMinimumWidth(360);
    card->addText(u"Data toko sedang dicadangkan sebelum program ditutup. Program menutup "
                  u"sendiri setelah selesai."_s);
    auto *bar = new QProgressBar(card);
    bar->setObjectName(u"closingBackupProgress"_s);
    // Progress values are taken as percentages: 40 fills two fifths of the bar and shows as "40%".
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setValue(m_backup.progressValue());
    card->body()->addWidget(bar);
    auto *percent = new QLabel(u"%1%"_s.arg(m_backup.progressValue()), card);
    percent->setProperty("role", u"caption"_s);
    card->body()->addWidget(percent);
    auto *skip = card->addButton(u"Tutup Tanpa Mencadangkan"_s, DialogCard::Role::Text);
    skip->setObjectName(u"closeWithoutBackup"_s);
    m_notice = card;
    m_bar = bar;
    m_percent = percent;
    // Closed by the owner's choice only: the limit ends the wait anyway.
    guarded::then(m_navigator.showDialog<bool>(card, {.dismissible = false}), this,
                  [this](const std::optional<bool> &) {
                      if (m_done)
                          return;
                      m_backup.cancel();
                      closeForGood();
                  });
    connect(skip, &QPushButton::clicked, card, [card] { Navigator::of(card)->finish(card, true); });

    // Done or failed, the program closes; a failure has been kept for the
    // owner's drawer by the service.
    const auto done =
        guarded::then(m_backup, this, [this](const BackupEntry &) { closeForGood(); });
    guarded::onFailed(done, this, [this](const QString &) { closeForGood(); });
}

void CloseBackup::timedOut()
{
    if (m_done)
        return;
    // Only the deadline records a failure here; skipping by choice leaves none.
    m_backup.cancel();
    m_backups.recordFailure(timeoutMessage(m_limit));
    closeForGood();
}

void CloseBackup::closeForGood()
{
    if (m_done)
        return;
    // Set before the pop and the close, because both can lead back into this class: the dialog's
    // answer must not cancel the backup, and the new close event must pass the filter.
    m_done = true;
    m_deadline.stop();
    if (m_notice)
        m_navigator.pop(m_notice);
    m_window.close();
}

} // namespace warmika
