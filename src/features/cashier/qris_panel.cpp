/*
 * Stacks the instruction, the code picture, an error line and a zoom hint, and passes a click on
 * the picture on as zoomRequested. Setting a path and judging the result are two steps: setPath()
 * leaves the error line alone, and checkPicture() sets it by what the image box then holds.
 */
#include "features/cashier/qris_panel.h"

#include "ui/image_box.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

QrisPanel::QrisPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"qrisGroup"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The & shows as typed because the label has no buddy; with one it would mark a shortcut key.
    auto *hint = new QLabel(
        u"Minta pembeli memindai kode ini & membayar sesuai Total di app e-wallet/bank-nya."_s,
        this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_image = new ImageBox(ImageBox::Fit::Contain, this);
    m_image->setObjectName(u"qrisImage"_s);
    m_image->setFixedHeight(280);
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->setToolTip(u"Ketuk untuk perbesar"_s);
    connect(m_image, &ImageBox::clicked, this, &QrisPanel::zoomRequested);
    column->addWidget(m_image);
    m_unreadable = new QLabel(u"Gambar QRIS tidak dapat dibuka."_s, this);
    m_unreadable->setObjectName(u"qrisUnreadable"_s);
    m_unreadable->setAlignment(Qt::AlignCenter);
    m_unreadable->setProperty("role", u"error"_s);
    column->addWidget(m_unreadable);
    auto *zoomHint = new QLabel(u"Ketuk untuk perbesar"_s, this);
    zoomHint->setAlignment(Qt::AlignCenter);
    zoomHint->setProperty("role", u"caption"_s);
    column->addWidget(zoomHint);
}

void QrisPanel::setPath(const QString &path)
{
    m_image->setPath(path);
}

void QrisPanel::checkPicture()
{
    m_unreadable->setVisible(!m_image->hasImage());
}

} // namespace warmika
