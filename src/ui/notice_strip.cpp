/*
 * Builds a tinted notice as one styled frame: an icon on the left and, beside it, a column with an
 * optional heading above the message. Icon and heading share one colour, and the parent passed in
 * owns the frame and the labels inside it.
 */
#include "ui/notice_strip.h"

#include "ui/material_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

QFrame *noticeStrip(const QString &objectName, const QString &iconName, const QString &text,
                    const NoticeStyle &style, QWidget *parent, const QString &title,
                    const QString &textObjectName)
{
    auto *strip = new QFrame(parent);
    strip->setObjectName(objectName);
    strip->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the background off the labels, which are QFrames too. name() gives
    // #RRGGBB, so any alpha in the colour is dropped.
    strip->setStyleSheet(u"QFrame#%1 { background: %2;%3 }"_s.arg(
        objectName, style.background.name(),
        style.rounded ? u" border-radius: 12px;"_s : QString()));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(style.rounded ? 14 : 16, 12, style.rounded ? 14 : 16, 12);
    row->setSpacing(12);
    row->addWidget(MaterialIcon::label(iconName, 24, style.icon, strip), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, strip);
        heading->setStyleSheet(
            u"color: %1; font-size: 14px; font-weight: 700;"_s.arg(style.icon.name()));
        texts->addWidget(heading);
    }
    auto *label = new QLabel(text, strip);
    label->setObjectName(textObjectName.isEmpty() ? objectName + u"Text"_s : textObjectName);
    label->setWordWrap(true);
    // Angle brackets in the message show as typed instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        u"color: %1; font-size: %2px;"_s.arg(style.text.name()).arg(style.textPixels));
    texts->addWidget(label);
    row->addLayout(texts, 1);
    return strip;
}

} // namespace warmika
