/*
 * Covers an area with a snapshot of itself and fades that out through an opacity effect. The
 * caller changes the area right after start() returns, while the snapshot hides the switch. The
 * returned pointer is good only until the fade ends, when the picture deletes itself.
 */
#include "ui/fade_transition.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

using namespace Qt::StringLiterals;

namespace warmika {

QWidget *FadeTransition::start(QWidget *area, int durationMs)
{
    if (!area || !area->isVisible() || area->size().isEmpty() || durationMs <= 0)
        return nullptr;
    // A picture still fading from an earlier change would end up in this one.
    const auto stale = area->findChildren<QLabel *>(u"fadePicture"_s, Qt::FindDirectChildrenOnly);
    // Hiding is enough, as each old picture is still deleted by its own animation.
    for (QLabel *old : stale)
        old->hide();

    auto *picture = new QLabel(area);
    picture->setObjectName(u"fadePicture"_s);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The new label has not been shown yet, so it does not appear in its own snapshot.
    picture->setPixmap(area->grab());
    picture->setGeometry(area->rect());
    auto *effect = new QGraphicsOpacityEffect(picture);
    effect->setOpacity(1.0);
    picture->setGraphicsEffect(effect);
    picture->show();
    picture->raise();

    // The picture is the parent of effect and animation, so if the area is destroyed early, all of
    // them go with it.
    auto *animation = new QPropertyAnimation(effect, "opacity", picture);
    animation->setDuration(durationMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    animation->start();
    return picture;
}

} // namespace warmika
