#pragma once

#include <QWidget>

namespace warmika {

// Text wrapped on at most `maxLines` lines, the last one cut with "…".
class ElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = {}, int maxLines = 2, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    // The text as drawn at the current width, lines joined by "\n".
    QString shownText() const;
    // Takes the room of every line even when the text needs fewer.
    void setReserveAllLines(bool reserve);
    // A one-line text that does not fit is drawn smaller, down to this pixel
    // size, before it is cut: a price is useless with its last digits gone.
    void setShrinkToFit(int minimumPixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList layoutLines(int width) const;
    // The font the text is drawn in at this width.
    QFont fittedFont(int width) const;

    QString m_text;
    int m_maxLines;
    bool m_reserveAllLines = false;
    int m_shrinkTo = 0;
    QColor m_color;
};

} // namespace warmika
