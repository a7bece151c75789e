#pragma once

// Walks the keyboard focus with Tab or Shift+Tab as a person would, checking
// at every step that the focus is somewhere, inside the part of the window
// that should hold it, and visibly marked.
#include "ui/focus_ring.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace warmika::test {

// Fields mark the focus in their own border (the theme's :focus style); every
// other control through the focus ring drawn over it.
inline bool focusIsMarked(const QWidget *focus)
{
    if (!focus)
        return false;
    if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus) ||
        qobject_cast<const QComboBox *>(focus) || qobject_cast<const QTextEdit *>(focus) ||
        qobject_cast<const QPlainTextEdit *>(focus))
        return true;
    // A list that draws its current row as the keyboard's place.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(focus);
        view && view->property("focusRing") == QVariant(false))
        return view->currentIndex().isValid();
    const FocusRing *ring = FocusRing::instance();
    // A grid rings its current tile.
    return ring && ring->isShown() && ring->target() &&
           (ring->target() == focus || focus->isAncestorOf(ring->target()));
}

struct FocusWalk
{
    // The controls reached, in order, starting with the one focused first.
    QList<QPointer<QWidget>> stops;
    // Empty when every step was sound; otherwise what went wrong first.
    QString fault;
    bool closed = false; // came back to where it started

    bool reached(const QWidget *widget) const
    {
        for (const QPointer<QWidget> &stop : stops) {
            if (stop == widget)
                return true;
        }
        return false;
    }
};

// Presses Tab (or Shift+Tab) up to `maxSteps` times from the control that has
// the focus, until the focus comes back to it. Each stop must lie inside
// `scope` and be marked.
inline FocusWalk walkFocus(const QWidget *scope, bool forward = true, int maxSteps = 80)
{
    FocusWalk walk;
    QWidget *start = QApplication::focusWidget();
    if (!start) {
        walk.fault = QStringLiteral("nothing has the focus at the start");
        return walk;
    }
    walk.stops.append(start);
    for (int step = 0; step < maxSteps; ++step) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *now = QApplication::focusWidget();
        const QString where =
            QStringLiteral(" after %1 from %2")
                .arg(step + 1)
                .arg(from ? from->objectName() + QLatin1Char('/') +
                                QString::fromLatin1(from->metaObject()->className())
                          : QStringLiteral("-"));
        if (!now) {
            walk.fault = QStringLiteral("the focus was lost") + where;
            return walk;
        }
        if (now != scope && !scope->isAncestorOf(now)) {
            walk.fault = QStringLiteral("the focus left to ") + now->objectName() + where;
            return walk;
        }
        if (now == from) {
            walk.fault = QStringLiteral("the focus stuck on ") + now->objectName() + where;
            return walk;
        }
        if (!focusIsMarked(now)) {
            walk.fault = QStringLiteral("no mark on ") + now->objectName() + QLatin1Char('/') +
                         QString::fromLatin1(now->metaObject()->className()) + where;
            return walk;
        }
        if (now == start) {
            walk.closed = true;
            return walk;
        }
        walk.stops.append(now);
    }
    walk.fault = QStringLiteral("the focus did not come back within the steps");
    return walk;
}

} // namespace warmika::test
