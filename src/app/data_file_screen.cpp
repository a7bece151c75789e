/*
 * Lays out a page that explains why the data file cannot be used, and fills it from a
 * DatabaseError. The constructor builds the fixed parts once; showProblem() then sets the reason,
 * advice, path and detail, and can be called again for a later problem. The page does not touch
 * the file: it only emits retryRequested, and its owner reports progress back through
 * setRetrying().
 */
#include "app/data_file_screen.h"

#include "core/product_name.h"
#include "data/db/database_error.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/primary_button.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QLabel *textLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // Paths and error details can contain characters such as < or &, which automatic rich text
    // detection might take for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// A path breaks after its separators, so a long one wraps on a narrow window.
QString breakablePath(const QString &path)
{
    QString shown = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    // U+200B is a zero-width space: it shows nothing but allows a line break. "/home/toko/data.db"
    // can then wrap after each of its three slashes, while the names between them stay whole.
    shown.replace(separator, QString(separator) + QChar(0x200B));
    return shown;
}

} // namespace

DataFileScreen::DataFileScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dataFileScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area. With the horizontal bar off, long
    // texts wrap and the page scrolls only downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *viewport = new QWidget;
    scroll->setWidget(viewport);
    auto *centre = new QHBoxLayout(viewport);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *page = new QWidget(viewport);
    // Keeps lines readable on a wide window. On a narrow one the margins decide: a width of 400
    // leaves 400 - 2 * 24 = 352 for the page.
    page->setMaximumWidth(560);
    centre->addWidget(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Together with the stretch of 2 at the end, this puts about a third of the spare height above
    // the content: with 300 to spare, some 100 above and 200 below.
    column->addStretch(1);

    QLabel *icon =
        MaterialIcon::label(u"error_outline"_s, 56, AppTheme::color(AppTheme::kError), page);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto *title = textLabel(u"dataFileTitle"_s, page);
    title->setText(u"Berkas data tidak bisa dipakai"_s);
    title->setProperty("role", u"headline"_s);
    column->addWidget(title);

    m_reason = textLabel(u"dataFileReason"_s, page);
    m_reason->setProperty("role", u"title"_s);
    column->addWidget(m_reason);

    m_advice = textLabel(u"dataFileAdvice"_s, page);
    column->addWidget(m_advice);

    m_path = textLabel(u"dataFilePath"_s, page);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setStyleSheet(u"background: #F3F5F9; border-radius: 8px; padding: 10px 12px;"_s);
    column->addSpacing(4);
    column->addWidget(m_path);

    m_detail = textLabel(u"dataFileDetail"_s, page);
    m_detail->setProperty("role", u"caption"_s);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_detail);

    column->addSpacing(12);
    // The action only emits the signal. The same action is set again in setRetrying(), so a change
    // here has to be made there too.
    m_retry = new PrimaryButton(
        u"Coba lagi"_s, [this] { Q_EMIT retryRequested(); }, page);
    m_retry->setObjectName(u"dataFileRetry"_s);
    m_retry->setKeyBadge(u"Enter"_s);
    column->addWidget(m_retry);
    column->addStretch(2);

    // Calling setFocus() on the page thus lands on the retry button, which is what the gate relies
    // on when it shows a problem.
    setFocusProxy(m_retry);
}

// Maps each kind of problem to what the user can do about it. There is no default case, so a
// compiler that checks enum switches can point out a new kind without advice; the return after the
// switch gives an empty text for a value outside the listed ones.
QString DataFileScreen::adviceFor(const DatabaseError &problem)
{
    using Kind = DatabaseError::Kind;
    switch (problem.kind()) {
    case Kind::Corrupt:
        return u"Isi berkas ini tidak utuh, jadi %1 tidak memakainya agar data tidak makin "
               u"rusak. Jangan hapus berkas ini: simpan salinannya, pulihkan dari cadangan atau "
               u"minta bantuan teknisi, lalu tekan Coba lagi."_s.arg(kProductName);
    case Kind::NotADatabase:
        return u"Di tempat berkas data ada berkas lain. Kembalikan berkas data %1 yang benar "
               u"ke tempat ini, lalu tekan Coba lagi. Berkas ini tidak diubah."_s.arg(kProductName);
    case Kind::IsFolder:
        return u"Pindahkan atau ganti nama folder itu, lalu tekan Coba lagi. Bila tempatnya "
               u"kosong, %1 membuat berkas data baru."_s.arg(kProductName);
    case Kind::NoPermission:
        return u"Pastikan akun komputer ini boleh membaca dan menulis berkas itu, lalu tekan Coba "
               u"lagi."_s;
    case Kind::NewerVersion:
        return u"Pasang %1 versi terbaru untuk membuka berkas ini. Versi ini tidak mengubah "
               u"berkas tersebut."_s.arg(kProductName);
    case Kind::DiskFull:
        return u"Kosongkan sebagian ruang disk komputer ini, lalu tekan Coba lagi."_s;
    case Kind::ReadOnly:
        return u"Pastikan folder dan berkas data boleh ditulis, lalu tekan Coba lagi."_s;
    case Kind::Busy:
        return u"Tutup program lain yang sedang memakai berkas ini (misalnya alat cadangan), lalu "
               u"tekan Coba lagi."_s;
    // These two kinds say too little about the cause for specific steps, so they share the general
    // advice.
    case Kind::Io:
    case Kind::Other:
        return u"Periksa disk dan folder data komputer ini, lalu tekan Coba lagi."_s;
    }
    return {};
}

void DataFileScreen::showProblem(const DatabaseError &problem)
{
    m_reason->setText(problem.message());
    m_advice->setText(adviceFor(problem));
    m_path->setText(u"Berkas: "_s + breakablePath(problem.path()));
    // Tests the path itself, since the label's text is never empty: it always carries its prefix.
    // The detail below is treated the same way.
    m_path->setVisible(!problem.path().isEmpty());
    m_detail->setText(u"Rincian: "_s + problem.detail());
    m_detail->setVisible(!problem.detail().isEmpty());
    // Also ends a retry that failed, giving the button its label and action back.
    setRetrying(false);
}

void DataFileScreen::setRetrying(bool retrying)
{
    m_retry->setLabel(retrying ? u"Memproses…"_s : u"Coba lagi"_s);
    // An empty action during the attempt means that a press emits no further retryRequested;
    // afterwards the emitting action returns.
    m_retry->setAction(retrying ? ActionButton::Action{} : [this] { Q_EMIT retryRequested(); });
}

} // namespace warmika
