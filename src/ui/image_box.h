#pragma once

#include <QPixmap>
#include <QWidget>

namespace warmika {

// A picture from a file: cropped to fill the box (product tiles) or fitted
// inside it (the QRIS code). A path that is empty, missing or not a picture
// shows the placeholder: a plain area with an image icon.
class ImageBox : public QWidget
{
    Q_OBJECT

public:
    enum class Fit { Cover, Contain };

    explicit ImageBox(Fit fit, QWidget *parent = nullptr);

    void setPath(const QString &path);
    QString path() const { return m_path; }
    // Whether the file was read as a picture (false: the placeholder shows).
    bool hasImage() const { return !m_image.isNull(); }
    void setPlaceholderColors(const QColor &background, const QColor &icon);
    void setCornerRadius(int topRadius, int bottomRadius);

    // The picture in the file, or a null image when it cannot be read. Large
    // files are decoded at a reduced size; results are cached by path and
    // modification time, so scrolling back over a tile costs nothing.
    static QImage loadImage(const QString &path, int maxSide = 640);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Fit m_fit;
    QString m_path;
    QImage m_image;
    QColor m_background;
    QColor m_iconColor;
    int m_topRadius = 0;
    int m_bottomRadius = 0;
};

} // namespace warmika
