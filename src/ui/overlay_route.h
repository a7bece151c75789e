#pragma once

#include "ui/navigator.h"

#include <QWidget>

class QFrame;

namespace warmika {

// A sheet or dialog on the navigator's stack: a scrim over the whole window
// and a white panel holding the content. Sheets sit at the bottom (at most
// 640 wide), dialogs in the middle (at most 560 wide).
class OverlayRoute : public QWidget
{
    Q_OBJECT

public:
    OverlayRoute(QWidget *content, Navigator::RouteKind kind, bool dismissible,
                 Navigator *navigator);

    QWidget *content() const { return m_content; }
    Navigator::RouteKind kind() const { return m_kind; }
    bool isDismissible() const { return m_dismissible; }
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }

    // Places the panel for the current size of the window.
    void relayout();
    // Clicks the enabled default button of the content, if there is one.
    bool activateDefaultButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<Navigator> m_navigator;
    QWidget *m_content = nullptr;
    QFrame *m_panel = nullptr;
    Navigator::RouteKind m_kind;
    bool m_dismissible = true;
    bool m_relayoutQueued = false;
};

} // namespace warmika
