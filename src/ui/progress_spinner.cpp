/*
 * Draws a three-quarter arc and turns it with a timer that the show and hide events start and
 * stop, so a hidden spinner causes no repaints.
 */
#include "ui/progress_spinner.h"

#include "ui/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace warmika {

ProgressSpinner::ProgressSpinner(int side, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms makes a full turn in 60 ticks, about a second.
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

QWidget *ProgressSpinner::centredPage(const QString &objectName, int side, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    // Equal stretches above and below hold the spinner at mid-height.
    layout->addStretch(1);
    auto *spinner = new ProgressSpinner(side, page);
    spinner->setObjectName(objectName);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(3.0, width() / 12.0);
    painter.setPen(QPen(AppTheme::color(AppTheme::kPrimary), pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the arc clockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

} // namespace warmika
