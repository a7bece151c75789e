#pragma once

#include <QWidget>

namespace warmika {

// A keyboard key ("F2", "Enter", "Esc") drawn as a small key cap next to the
// control it triggers. It only shows the key; it does not listen for it.
class KeyBadge : public QWidget
{
    Q_OBJECT

public:
    explicit KeyBadge(const QString &keyText, int leftMargin = 0, QWidget *parent = nullptr);

    QString keyText() const { return m_keyText; }
    void setKeyText(const QString &keyText);
    int leftMargin() const { return m_leftMargin; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_keyText;
    int m_leftMargin = 0;
};

} // namespace warmika
