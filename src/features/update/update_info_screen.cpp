/*
 * Compares the running program's version with the latest one from the repository and shows the
 * outcome as cards, with a download button if there is an update. check() runs once from the
 * constructor and again from the refresh action, and leads to showStatus() or showError(), which
 * both emit checked(). m_generation separates the current answer from outdated ones. m_status
 * keeps the last result and supplies the link that openDownload() opens.
 */
#include "features/update/update_info_screen.h"

#include "core/guarded_future.h"
#include "core/product_name.h"
#include "data/providers/app_context.h"
#include "data/repositories/update_info_repository.h"
#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The frame has no parent yet; the layout it is added to gives it one, and with that an owner.
QFrame *card(const QString &objectName)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setProperty("card", true);
    return frame;
}

QWidget *versionCard(const QString &version)
{
    QFrame *frame = card(u"installedVersionCard"_s);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    row->addWidget(MaterialIcon::label(u"info_outline"_s, 32, AppTheme::color(AppTheme::kPrimary)),
                   0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    auto *title = new QLabel(u"Versi Terpasang"_s);
    title->setProperty("role", u"title"_s);
    auto *version_ = new QLabel(kProductName + u' ' + version);
    version_->setObjectName(u"installedVersion"_s);
    version_->setProperty("role", u"muted"_s);
    version_->setProperty("textSize", u"body"_s);
    text->addWidget(title);
    text->addWidget(version_);
    row->addLayout(text, 1);
    return frame;
}

// Everything in which the three outcomes of a check differ on the status card. kind is "unknown",
// "update" or "latest".
struct StatusLook
{
    QString kind;
    QColor color;
    QString icon;
    QString title;
    QString text;
};

// The order of the tests matters: a missing latest version is dealt with first, so the update
// branch can dereference it, and whatever is left counts as up to date.
StatusLook lookOf(const UpdateStatus &status)
{
    if (!status.latestVersion) {
        return {u"unknown"_s, AppTheme::color(AppTheme::kOnSurfaceVariant), u"wifi_off"_s,
                u"Tidak bisa memeriksa pembaruan"_s,
                u"Pastikan perangkat terhubung ke internet, lalu ketuk tombol refresh di kanan "
                "atas untuk coba lagi."_s};
    }
    if (status.isUpdateAvailable()) {
        return {u"update"_s, AppTheme::color(AppTheme::kAmberDark), u"system_update"_s,
                u"Update Tersedia — v"_s + *status.latestVersion,
                u"Versi baru %1 sudah tersedia. Unduh & pasang untuk mendapatkan perbaikan & "
                "fitur terbaru."_s.arg(kProductName)};
    }
    return {u"latest"_s, AppTheme::color(AppTheme::kGreen), u"check_circle"_s,
            u"Sudah Versi Terbaru"_s,
            u"Aplikasi %1 Anda sudah menggunakan versi terbaru."_s.arg(kProductName)};
}

QWidget *statusCard(const UpdateStatus &status)
{
    const StatusLook look = lookOf(status);
    auto *frame = new QFrame;
    frame->setObjectName(u"statusCard"_s);
    frame->setProperty("look", u"statusCard"_s);
    // Set on the frame here and on both labels below, because child widgets do not inherit a
    // dynamic property.
    frame->setProperty("status", look.kind);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    row->addWidget(MaterialIcon::label(look.icon, 32, look.color), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    auto *title = new QLabel(look.title);
    title->setObjectName(u"statusTitle"_s);
    title->setWordWrap(true);
    title->setProperty("status", look.kind);
    title->setProperty("textSize", u"larger"_s);
    title->setProperty("textWeight", u"bold"_s);
    auto *body = new QLabel(look.text);
    body->setObjectName(u"statusText"_s);
    body->setWordWrap(true);
    body->setProperty("status", look.kind);
    text->addWidget(title);
    text->addWidget(body);
    row->addLayout(text, 1);
    return frame;
}

} // namespace

UpdateInfoScreen::UpdateInfoScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"updateInfoScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new KasirAppBar(u"Info Update Sistem"_s);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(u"refresh"_s, u"Cek ulang"_s, [this] { check(); });
    refresh->setObjectName(u"refreshButton"_s);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget;
    column->setMaximumWidth(640);
    // The 1:100:1 stretch gives the column nearly the full width until it reaches its maximum of
    // 640; after that the side stretches share the rest and centre it. A row of 968 leaves 328, so
    // 164 on each side.
    contentRow->addStretch(1);
    contentRow->addWidget(column, 100);
    contentRow->addStretch(1);
    // showStatus() empties and refills only this inner layout; the scroll area and the page around
    // it stay.
    m_content = new QVBoxLayout(column);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(16);
    scroll->setWidget(content);
    m_page = new ListPage(u"update"_s, scroll, this);
    m_page->setBusy(ListPage::Busy::Spinner, 48);
    m_page->setFailureLead(u"Gagal memeriksa pembaruan"_s);
    m_page->message()->setProperty("role", u"error"_s);
    m_page->message()->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(m_page, 1);

    // Comes last because check() can fail at once, and showError() needs m_page.
    check();
}

void UpdateInfoScreen::check()
{
    // Each check takes the next number, and its answer counts only while that number is the
    // latest. If checks 2 and 3 overlap, the answer to 2 finds m_generation at 3 and is dropped,
    // even when it arrives last.
    const quint64 generation = ++m_generation;
    m_checking = true;
    // After a first result, a recheck leaves the page as it is while it waits.
    if (!m_status)
        m_page->showLoading();

    QString current;
    try {
        // A missing version is thrown so that it leaves through the same handler as an exception
        // from reading it. Either way the repository is not asked.
        const auto &version = m_context.platform().programVersion;
        if (!version)
            throw std::runtime_error("versi program tidak diketahui");
        current = version->version();
    } catch (const std::exception &e) {
        // No request was sent for this check, so nothing later would reset the flag. The raised
        // m_generation still discards the answer to an earlier check.
        m_checking = false;
        showError(QString::fromUtf8(e.what()));
        return;
    }

    // The owner may leave the screen before the backend answers.
    guarded::then(m_context.updateInfoRepository().getLatestVersionInfo(), this,
                  [this, generation, current](const LatestVersionInfo &latest) {
                      // Returns before m_checking is cleared: the flag now belongs to the newer
                      // check.
                      if (generation != m_generation)
                          return; // a newer check is under way
                      m_checking = false;
                      showStatus(UpdateStatus::from(current, latest));
                  });
}

void UpdateInfoScreen::showStatus(const UpdateStatus &status)
{
    // Stored for openDownload(), which reads the link from here when the button is clicked.
    m_status = status;
    // takeAt() hands over only the layout item, so its widget has to be deleted separately. The
    // closing stretch has no widget; widget() is then null and deleting it does nothing.
    while (QLayoutItem *item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_content->addWidget(versionCard(status.currentVersion));
    m_content->addWidget(statusCard(status));
    if (status.isUpdateAvailable()) {
        auto *download = new QPushButton(u"Download Versi Terbaru"_s);
        download->setObjectName(u"downloadButton"_s);
        download->setIcon(MaterialIcon::icon(u"download"_s, Qt::white, 20));
        download->setMinimumHeight(AppTheme::kButtonMinHeight);
        download->setCursor(Qt::PointingHandCursor);
        // An update without a link, or with an empty one, still shows the button, but disabled.
        download->setEnabled(status.downloadUrl.has_value() && !status.downloadUrl->isEmpty());
        connect(download, &QPushButton::clicked, this, &UpdateInfoScreen::openDownload);
        m_content->addWidget(download);
    }
    // Takes up the spare height, so the cards stay together at the top.
    m_content->addStretch(1);
    m_page->showList();
    Q_EMIT checked();
}

// m_status is not reset, so a failure after an earlier success keeps that result. checked() is
// emitted here as well, so a listener learns that the check ended either way.
void UpdateInfoScreen::showError(const QString &reason)
{
    m_page->showFailed(reason);
    Q_EMIT checked();
}

void UpdateInfoScreen::openDownload()
{
    // Does nothing before the first result or when that result has no link. Further down,
    // StrictMode makes a malformed link an invalid QUrl instead of repairing it.
    if (!m_status || !m_status->downloadUrl)
        return;
    // Only http and https reach the browser (UrlOpener checks); a link that
    // cannot be opened is not reported.
    if (const auto &opener = m_context.platform().urlOpener)
        (void)opener->open(QUrl(*m_status->downloadUrl, QUrl::StrictMode));
}

} // namespace warmika
