#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QWidget;

namespace warmika {

// A tinted strip with an icon and a message (and an optional bold title): the
// warnings and hints that stand in a screen's flow rather than float.
struct NoticeStyle
{
    QColor background;
    QColor icon;
    QColor text;
    // Boxes inside a sheet's column are rounded; full-width strips are not.
    bool rounded = false;
    int textPixels = 14;
};

// The message label is named `textObjectName`, or `objectName` + "Text".
QFrame *noticeStrip(const QString &objectName, const QString &iconName, const QString &text,
                    const NoticeStyle &style, QWidget *parent, const QString &title = {},
                    const QString &textObjectName = {});

} // namespace warmika
