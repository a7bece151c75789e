#pragma once

#include <QTimer>
#include <QWidget>

namespace warmika {

// A turning arc in the primary colour: something still loading. It turns
// only while shown.
class ProgressSpinner : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressSpinner(int side = 40, QWidget *parent = nullptr);

    // A page with the spinner in its middle, for a stack of list states.
    static QWidget *centredPage(const QString &objectName, int side = 40,
                                QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace warmika
