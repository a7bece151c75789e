/*
 * Shows the shop's backups on a settings card and lets the owner make one, restore one or change
 * their folder. The constructor builds the card from top to bottom, then connects the progress and
 * loads the list. Backups and restores pass through follow(), which gives their future to the one
 * watcher and marks the section busy, so that its buttons are off while work runs. Backups are
 * picked up from the service's changed() signal, whoever started them. refresh() reads folder and
 * list anew and drops answers that a later refresh has overtaken.
 */
#include "features/settings/backup_section.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/providers/backup_service.h"
#include "data/repositories/backup_retention.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QFrame *backupDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    return line;
}

QLabel *backupCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", u"caption"_s);
    return label;
}

// "Harian", "Bulanan" (a daily copy kept for its month) or "Sebelum
// pemulihan", for the entry at `index` of a list sorted newest first.
QString kindLabel(const QList<BackupEntry> &entries, qsizetype index)
{
    if (entries.at(index).kind == BackupEntry::Kind::BeforeRestore)
        return u"Sebelum pemulihan"_s;
    // Counts the daily copies newer than this entry. Copies made before a restore are skipped, so
    // they do not push a daily copy into the monthly ones.
    qsizetype newer = 0;
    for (qsizetype i = 0; i < index; ++i) {
        if (entries.at(i).kind == BackupEntry::Kind::Daily)
            ++newer;
    }
    // If kDailyCopies is 14, a copy with 13 newer daily ones is still "Harian", and one with 14
    // newer is "Bulanan".
    return newer < BackupRetention::kDailyCopies ? u"Harian"_s : u"Bulanan"_s;
}

} // namespace

BackupSection::BackupSection(AppContext &context, Navigator &navigator, QWidget *parent)
    : SettingsSection(u"Cadangan Data"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"backupSection"_s);
    QVBoxLayout *column = addCard(u"backupCard"_s, u"backup"_s, u"Cadangan Otomatis"_s);
    QWidget *card = column->parentWidget();

    addIntro(column);
    column->addSpacing(4);
    addFolder(column, card);
    column->addWidget(backupDivider(card));
    addBackUp(column, card);
    column->addWidget(backupDivider(card));
    column->addWidget(backupCaption(u"Daftar Cadangan"_s, card));
    column->addWidget(makeList(card));
    // The section is not on screen yet, so isVisible() would be false for both buttons.
    // isVisibleTo(this) tells whether the folder button will show once the section does.
    noteInput(m_chooseFolder->isVisibleTo(this) ? m_chooseFolder : m_backUp);

    // Progress comes before the list: a backup already running sets m_busy here, and showList()
    // then creates its restore buttons disabled. Both calls need the widgets built above.
    followProgress();
    refresh();
}

void BackupSection::addIntro(QVBoxLayout *column)
{
    auto *explanation = new QLabel(
        u"Data toko dicadangkan sendiri setiap hari saat program pertama dibuka dan saat "
        u"ditutup. Disimpan 14 cadangan harian terakhir dan satu cadangan per bulan selama "
        u"setahun."_s);
    explanation->setProperty("role", u"muted"_s);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
}

void BackupSection::addFolder(QVBoxLayout *column, QWidget *card)
{
    column->addWidget(backupCaption(u"Folder cadangan"_s, card));
    m_folder = new QLabel(card);
    m_folder->setObjectName(u"backupFolder"_s);
    m_folder->setWordWrap(true);
    // Plain text keeps a folder name that looks like markup from being rendered as such.
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_folder);
    auto *folderButtons = new QHBoxLayout;
    folderButtons->setSpacing(8);
    m_chooseFolder =
        actionButton(u"chooseBackupFolder"_s, u"Ganti Folder"_s, u"folder_open"_s, u"outlined"_s);
    connect(m_chooseFolder, &QPushButton::clicked, this, &BackupSection::chooseFolder);
    folderButtons->addWidget(m_chooseFolder);
    m_defaultFolder = actionButton(u"defaultBackupFolder"_s, u"Pakai Folder Bawaan"_s,
                                   u"settings_backup_restore"_s, u"text"_s);
    // Stays hidden until showFolder() learns that the folder in use is not the default one.
    m_defaultFolder->hide();
    connect(m_defaultFolder, &QPushButton::clicked, this, &BackupSection::useDefaultFolder);
    folderButtons->addWidget(m_defaultFolder);
    folderButtons->addStretch(1);
    column->addLayout(folderButtons);
    // Without a folder chooser on this computer the default folder is used.
    m_chooseFolder->setVisible(bool(m_context.platform().folderPicker));
}

void BackupSection::addBackUp(QVBoxLayout *column, QWidget *card)
{
    auto *backUpRow = new QHBoxLayout;
    m_backUp = actionButton(u"backUpNow"_s, u"Cadangkan Sekarang"_s, u"backup"_s, u"outlined"_s);
    connect(m_backUp, &QPushButton::clicked, this, &BackupSection::backUpNow);
    backUpRow->addWidget(m_backUp);
    backUpRow->addStretch(1);
    column->addLayout(backUpRow);
    m_progressRow = new QWidget(card);
    auto *progressColumn = new QVBoxLayout(m_progressRow);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(6);
    m_progressText = new QLabel(m_progressRow);
    m_progressText->setObjectName(u"backupProgressText"_s);
    m_progressText->setProperty("role", u"muted"_s);
    progressColumn->addWidget(m_progressText);
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setObjectName(u"backupProgress"_s);
    // Progress values are taken as percentages: the bar and the text beside it show the same
    // number.
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    progressColumn->addWidget(m_progress);
    // setBusy() shows this row only for work that has a label, so a folder change leaves it
    // hidden.
    m_progressRow->hide();
    column->addWidget(m_progressRow);
}

ListPage *BackupSection::makeList(QWidget *card)
{
    m_rows = new QWidget;
    m_rows->setObjectName(u"backupRows"_s);
    // showList() casts this layout back to QVBoxLayout when it refills the rows, so the type here
    // and the cast there must change together.
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    m_list = new ListPage(u"backupList"_s, m_rows, card);
    m_list->setBusy(ListPage::Busy::Inline, 24);
    m_list->setFailedWhat(u"cadangan"_s);
    m_list->setEmptyText(u"Belum ada cadangan di folder ini."_s);
    QLabel *message = m_list->message();
    message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As tall as the row of the turning sign it takes the place of.
    message->setMinimumHeight(m_list->busyIndicator()->sizeHint().height());
    return m_list;
}

void BackupSection::followProgress()
{
    // The label comes from the last follow(): "Mencadangkan…" at 40 reads "Mencadangkan… 40%".
    connect(&m_watcher, &QFutureWatcher<BackupEntry>::progressValueChanged, this,
            [this](int value) {
                m_progress->setValue(value);
                m_progressText->setText(u"%1 %2%"_s.arg(m_progressLabel).arg(value));
            });
    // Stopped without an answer (a restore stops a backup): nothing to say.
    connect(&m_watcher, &QFutureWatcher<BackupEntry>::finished, this, [this] {
        // Backups that succeed or fail are handled in followRunning below; this is for the
        // cancelled ones, which give neither a result nor an error to show. While a restore is
        // running the section has to stay busy, so a backup cancelled for it must not switch the
        // buttons on again.
        if (m_busy && m_watcher.future().isCanceled() && !m_context.backupService().isRestoring()) {
            setBusy(false);
            refresh();
        }
    });

    // A backup that started by itself shows its progress here too.
    BackupService &backups = m_context.backupService();
    // changed() can come several times during one backup. The m_busy test keeps the same work from
    // being followed twice, and also leaves a restore or a folder change undisturbed.
    const auto followRunning = [this] {
        const auto running = m_context.backupService().running();
        if (!running || m_busy)
            return;
        follow(*running, u"Mencadangkan…"_s);
        const auto done = guarded::then(*running, this, [this](const BackupEntry &) {
            // Busy is cleared before the reload because showList() enables the new restore buttons
            // according to m_busy.
            setBusy(false);
            refresh();
        });
        // Attached to the chained future, so it also receives a failure of the backup itself.
        guarded::onFailed(done, this, [this](const QString &) {
            setBusy(false);
            refresh();
        });
    };
    connect(&backups, &BackupService::changed, this, followRunning);
    // Called once by hand for a backup that was already running when the section was built; its
    // start signal has been missed.
    followRunning();
}

void BackupSection::refresh()
{
    // Each refresh takes the next number and its answers carry it along. If refresh 4 is still
    // reading when refresh 5 starts, the list or error of 4 no longer matches and is dropped, so
    // an old folder's list cannot replace the new one.
    const quint64 generation = ++m_listGeneration;
    m_listed = false;
    // Only an empty list gives way to the loading sign; rows already shown stay in place until the
    // new ones arrive.
    if (m_entries.isEmpty())
        m_list->showLoading();
    BackupRepository &repository = m_context.backupRepository();
    // The folder is asked for on its own so that its path can appear before the listing is done,
    // or even when the listing fails.
    guarded::then(repository.folder(), this,
                  [this](const BackupFolder &folder) { showFolder(folder); });
    const auto listed = guarded::then(repository.listBackups(), this,
                                      [this, generation](const BackupListing &listing) {
                                          if (generation != m_listGeneration)
                                              return;
                                          // The listing brings the folder it was read from, which
                                          // keeps the path in step with the rows below it.
                                          showFolder(listing.folder);
                                          showList(listing.entries);
                                      });
    guarded::onFailed(listed, this, [this, generation](const QString &error) {
        if (generation != m_listGeneration)
            return;
        // The order matters. showList({}) removes the old rows but also puts up the empty text in
        // its muted role, so the error and its colour have to follow it.
        showList({});
        m_list->showFailed(error);
        AppTheme::setProperty(m_list->message(), "role", u"error"_s);
    });
}

void BackupSection::showFolder(const BackupFolder &folder)
{
    // The path is kept as the repository gave it, for the folder chooser to start from. Native
    // separators and the "(bawaan)" suffix are for display only.
    m_shownFolder = folder.path;
    const QString path = QDir::toNativeSeparators(folder.path);
    m_folder->setText(folder.isDefault ? path + u" (bawaan)"_s : path);
    m_defaultFolder->setVisible(!folder.isDefault);
}

// Rebuilds all rows from the entries, which must be sorted newest first for kindLabel(). An empty
// list leaves just the message.
void BackupSection::showList(const QList<BackupEntry> &entries)
{
    m_entries = entries;
    // Emptied before the rows are deleted, so setBusy() has no pointers to buttons that are gone.
    m_restoreButtons.clear();
    m_listed = true;
    auto *rows = static_cast<QVBoxLayout *>(m_rows->layout());
    // takeAt() only detaches an item from the layout. The widget and the item each have to be
    // deleted here, or old rows would remain as children of m_rows.
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (entries.isEmpty()) {
        // A failed refresh may have left the message in the error role, so it is set back to
        // muted.
        AppTheme::setProperty(m_list->message(), "role", u"muted"_s);
        m_list->showEmpty();
        return;
    }
    QWidget *previous = m_backUp;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const BackupEntry &entry = entries.at(i);
        auto *row = new QWidget(m_rows);
        row->setObjectName(u"backupRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        const bool beforeRestore = entry.kind == BackupEntry::Kind::BeforeRestore;
        line->addWidget(MaterialIcon::label(beforeRestore ? u"history"_s : u"inventory_2"_s, 22,
                                            AppTheme::color(AppTheme::kOnSurfaceVariant), row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *when = new QLabel(formatTanggalJam(entry.writtenAt), row);
        when->setObjectName(u"backupWhen"_s);
        when->setProperty("textWeight", u"semibold"_s);
        texts->addWidget(when);
        auto *what = new QLabel(kindLabel(entries, i) + u" · "_s + formatDataSize(entry.size), row);
        what->setObjectName(u"backupWhat"_s);
        what->setProperty("role", u"caption"_s);
        texts->addWidget(what);
        line->addLayout(texts, 1);
        auto *put = actionButton(u"restoreBackup"_s, u"Pulihkan"_s, u"restore"_s, u"text"_s);
        // Every restore button carries the same text; the date in the accessible name tells them
        // apart for a screen reader.
        put->setAccessibleName(u"Pulihkan cadangan "_s + when->text());
        // The list can be refilled while work is running, so a new button takes on the current
        // state and setBusy() frees it later.
        put->setEnabled(!m_busy);
        // The entry is captured as a copy, because the next refresh replaces m_entries while a
        // question may still be open.
        connect(put, &QPushButton::clicked, this, [this, entry] { restore(entry); });
        line->addWidget(put);
        rows->addWidget(row);
        m_restoreButtons.append(put);
        // Tab goes down the list right after "Cadangkan Sekarang".
        QWidget::setTabOrder(previous, put);
        previous = put;
    }
    m_list->showList();
}

// Switches all actions of the section together. The label decides what else shows: a backup's
// label also goes on the backup button, a restore's label only brings up the progress row, and no
// label, as for a folder change, just disables the buttons.
void BackupSection::setBusy(bool busy, const QString &label)
{
    m_busy = busy;
    m_chooseFolder->setEnabled(!busy);
    m_defaultFolder->setEnabled(!busy);
    m_backUp->setEnabled(!busy);
    for (QPushButton *button : std::as_const(m_restoreButtons))
        button->setEnabled(!busy);
    // Compared by text with the label that followRunning passes, so the two literals must stay
    // identical.
    const bool backingUp = busy && label == u"Mencadangkan…"_s;
    m_backUp->setText(backingUp ? label : u"Cadangkan Sekarang"_s);
    m_progressRow->setVisible(busy && !label.isEmpty());
}

// Puts one backup or restore on the progress row and marks the section busy. It never clears that
// state; the end handlers of each caller do.
void BackupSection::follow(const QFuture<BackupEntry> &work, const QString &label)
{
    m_progressLabel = label;
    setBusy(true, label);
    // The present value is shown at once, since a backup picked up halfway may already stand at
    // 40, and waiting for the next change would leave the bar wrong until then.
    m_progress->setValue(work.progressValue());
    m_progressText->setText(u"%1 %2%"_s.arg(label).arg(work.progressValue()));
    // Setting a new future makes the watcher let go of the previous one, so a restore takes the
    // row over from a backup.
    m_watcher.setFuture(work);
}

void BackupSection::backUpNow()
{
    if (m_busy)
        return;
    // The section follows it as it follows any backup that starts (the
    // service's changed()); only what the owner is told is said here.
    const QFuture<BackupEntry> made = m_context.backupService().backUpNow();
    guarded::then(made, this, [this](const BackupEntry &entry) {
        Q_EMIT message(u"Data berhasil dicadangkan (%1)."_s.arg(formatDataSize(entry.size)));
    });
    guarded::onFailed(made, this, [this](const QString &error) {
        Q_EMIT message(u"Gagal mencadangkan: "_s + error);
    });
}

void BackupSection::chooseFolder()
{
    const auto &picker = m_context.platform().folderPicker;
    if (m_busy || !picker)
        return;
    guarded::then(picker->pickFolder(m_shownFolder), this,
                  [this](const std::optional<QString> &chosen) {
                      // No value means the chooser was closed without a choice, and the folder
                      // stays as it is.
                      if (!chosen)
                          return;
                      changeFolder(*chosen, u"Folder cadangan diganti."_s);
                  });
}

void BackupSection::useDefaultFolder()
{
    if (m_busy)
        return;
    // An empty path stands for the default folder.
    changeFolder(QString(), u"Cadangan kembali disimpan di folder bawaan."_s);
}

// Shared by both folder buttons; done is the message for success. Success reloads the list, as the
// new folder may hold other backups. After a failure the shown list is left alone and only the
// buttons come back.
void BackupSection::changeFolder(const QString &path, const QString &done)
{
    setBusy(true);
    const auto changed =
        guarded::then(m_context.backupRepository().setFolder(path), this, [this, done] {
            setBusy(false);
            Q_EMIT message(done);
            refresh();
        });
    guarded::onFailed(changed, this, [this](const QString &error) {
        setBusy(false);
        Q_EMIT message(u"Gagal mengganti folder cadangan: "_s + error);
    });
}

// Asks first, then replaces the shop data with this backup. On success the app returns to its
// first screen; on failure what follows depends on whether the database is still open.
void BackupSection::restore(const BackupEntry &entry)
{
    if (m_busy)
        return;
    const QString when = formatTanggalJam(entry.writtenAt);
    const auto answer = m_navigator.confirm(
        {u"Pulihkan cadangan?"_s,
         u"Data toko diganti dengan cadangan %1; penjualan dan perubahan sesudah itu tidak ada "
         u"di dalamnya. Data saat ini dicadangkan dulu, jadi masih bisa dikembalikan. "
         u"Keranjang dan transaksi yang ditahan dikosongkan, lalu program kembali ke layar "
         u"awal."_s.arg(when),
         u"Pulihkan"_s, true});
    guarded::then(answer, this, [this, entry, when](bool yes) {
        // Tested a second time because a backup may have started by itself while the question was
        // open.
        if (!yes || m_busy)
            return;
        const QFuture<BackupEntry> restored = m_context.backupService().restore(entry.path);
        // From here the section is busy. Success does not clear that, because resetToHome() leaves
        // the settings anyway.
        follow(restored, u"Memulihkan…"_s);
        // The navigator carries the end: it outlives this screen, and the
        // first screen comes back even if the owner left the settings.
        Navigator &navigator = m_navigator;
        // Local references let the handlers below capture the navigator and the context
        // themselves; going through the members would need this section to be alive still.
        AppContext &context = m_context;
        guarded::then(restored, &navigator, [&navigator, when](const BackupEntry &) {
            navigator.resetToHome();
            navigator.showMessage(u"Data berhasil dipulihkan dari cadangan %1."_s.arg(when));
        });
        // Turns null when the section is deleted, for instance when the owner leaves the settings
        // during the restore.
        QPointer<BackupSection> self(this);
        guarded::onFailed(restored, &navigator, [self, &navigator, &context](const QString &error) {
            navigator.showMessage(u"Gagal memulihkan: "_s + error);
            // The file put in place could not be opened:
            // the first screen says so and offers to retry.
            if (!context.database().isOpen()) {
                navigator.resetToHome();
                return;
            }
            // The database is open at this point, so a section that still exists can be used again
            // and gets its buttons and list back.
            if (self) {
                self->setBusy(false);
                self->refresh();
            }
        });
    });
}

} // namespace warmika
