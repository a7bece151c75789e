#include "features/reports/export_menu.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "platform/sharer.h"
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPromise>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QString formatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return u"CSV"_s;
    case ExportFormat::Excel:
        return u"Excel"_s;
    case ExportFormat::Pdf:
        return u"PDF"_s;
    }
    return {};
}

// The file's bytes, made on a pool thread with its progress, so a long table
// never holds the window up (Qt 6 lays text out on any thread for a PDF).
QFuture<QByteArray> makeBytes(ExportFormat format, const ExportTable &table)
{
    const auto make = [format, table](QPromise<QByteArray> &promise) {
        promise.setProgressRange(0, int(table.rows.size()));
        try {
            promise.addResult(
                ReportExporter::bytesOf(format, table, [&promise](qsizetype done, qsizetype) {
                    promise.setProgressValue(int(done));
                }));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    };
    return QtConcurrent::run(make);
}

} // namespace

ExportMenu::ExportMenu(AppContext &context, Navigator &navigator, TableSource table,
                       QWidget *parent)
    : QToolButton(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_table(std::move(table))
{
    // The title bar's icon button (KasirAppBar::makeIconButton), with a menu.
    setObjectName(u"exportMenu"_s);
    setProperty("variant", u"onDark"_s);
    setIcon(MaterialIcon::icon(u"share"_s, Qt::white, 24));
    setIconSize(QSize(24, 24));
    setFixedSize(40, 40);
    setToolTip(u"Ekspor"_s);
    setAccessibleName(u"Ekspor"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"exportFormats"_s);
    const auto addFormat = [this](const QString &label, const QString &icon, ExportFormat format) {
        QAction *action = m_menu->addAction(
            MaterialIcon::icon(icon, AppTheme::color(AppTheme::kOnSurfaceVariant), 20), label);
        connect(action, &QAction::triggered, this, [this, format] { exportAs(format); });
    };
    addFormat(u"Ekspor CSV"_s, u"description"_s, ExportFormat::Csv);
    addFormat(u"Ekspor Excel"_s, u"grid_on"_s, ExportFormat::Excel);
    addFormat(u"Ekspor PDF"_s, u"picture_as_pdf"_s, ExportFormat::Pdf);
    // Opened under the button, by a click or by Enter or Space on it; the
    // arrows and Enter choose, Esc closes it with nothing done.
    connect(this, &QToolButton::clicked, this, [this] {
        if (!m_busy)
            m_menu->popup(mapToGlobal(QPoint(width() - m_menu->sizeHint().width(), height())));
    });
}

// An open progress dialog is a route above this menu's screen: it closes with
// the routes, so nothing is left to do here.
ExportMenu::~ExportMenu() = default;

void ExportMenu::exportAs(ExportFormat format)
{
    if (m_busy)
        return;
    m_busy = true;
    QFuture<ExportTable> table;
    try {
        table = m_table();
    } catch (...) {
        table = QtFuture::makeExceptionalFuture<ExportTable>(std::current_exception());
    }
    // A table still being read (the whole stock) shows the dialog at once.
    if (!table.isFinished())
        showProgress(u"Menyiapkan data…"_s);

    const auto made = guarded::then(table, this, [this, format](const ExportTable &ready) {
        if (ready.rows.size() >= kProgressFromRows || m_progress)
            showProgress(u"Membuat berkas "_s + formatName(format) + u"…"_s);
        QFuture<QByteArray> bytes = makeBytes(format, ready);
        if (m_progress && m_bar) {
            m_bar->setRange(0, int(std::max<qsizetype>(ready.rows.size(), 1)));
            auto *watcher = new QFutureWatcher<QByteArray>(m_progress);
            connect(watcher, &QFutureWatcher<QByteArray>::progressValueChanged, m_bar,
                    &QProgressBar::setValue);
            watcher->setFuture(bytes);
        }
        const QString fileName = ReportExporter::fileNameOf(format, ready.fileName);
        return guarded::then(bytes, this, [this, format, fileName](const QByteArray &file) {
            closeProgress();
            return ReportExporter::shareFile(*m_context.platform().sharer, file, fileName,
                                             ReportExporter::mimeTypeOf(format));
        });
    });
    const auto ended = guarded::then(made, this, [this] { done(); });
    guarded::onFailed(ended, this, [this](const QString &error) {
        closeProgress();
        m_navigator.showMessage(u"Gagal mengekspor: "_s + error);
        done();
    });
}

void ExportMenu::done()
{
    m_busy = false;
    Q_EMIT finished();
}

void ExportMenu::showProgress(const QString &what)
{
    if (m_progress) {
        if (auto *caption = m_progress->findChild<QLabel *>(u"exportStep"_s))
            caption->setText(what);
        return;
    }
    auto *card = new DialogCard(u"Mengekspor"_s);
    card->setObjectName(u"exportProgress"_s);
    card->setTitleIcon(u"share"_s);
    auto *caption = new QLabel(what, card);
    caption->setObjectName(u"exportStep"_s);
    caption->setProperty("role", u"muted"_s);
    card->body()->addWidget(caption);
    auto *bar = new QProgressBar(card);
    bar->setObjectName(u"exportProgressBar"_s);
    bar->setRange(0, 0); // turning until the rows are known
    bar->setTextVisible(false);
    bar->setMinimumWidth(320);
    card->body()->addWidget(bar);
    m_progress = card;
    m_bar = bar;
    // It closes itself when the file is made; Esc and the scrim do nothing.
    m_navigator.showDialog<bool>(card, {.dismissible = false});
}

void ExportMenu::closeProgress()
{
    if (m_progress)
        m_navigator.pop(m_progress);
    m_progress = nullptr;
    m_bar = nullptr;
}

} // namespace warmika
