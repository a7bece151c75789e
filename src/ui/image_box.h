#pragma once

#include <QFuture>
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
    // Read the file when the path is set, or on a background thread (tiles
    // of a scrolling list: the placeholder shows until the picture is ready).
    enum class Decode { Now, InBackground };

    explicit ImageBox(Fit fit, QWidget *parent = nullptr);
    ~ImageBox() override;

    void setDecode(Decode decode) { m_decode = decode; }
    void setPath(const QString &path);
    QString path() const { return m_path; }
    // Whether the file was read as a picture (false: the placeholder shows).
    bool hasImage() const { return !m_image.isNull(); }
    // A background decode of the path is under way.
    bool isDecoding() const { return m_decoding; }
    void setPlaceholderColors(const QColor &background, const QColor &icon);
    void setCornerRadius(int topRadius, int bottomRadius);

    // The picture in the file, or a null image when it cannot be read. Large
    // files are decoded at a reduced size; results are cached by path and
    // modification time, so scrolling back over a tile costs nothing.
    // Safe on any thread.
    static constexpr int kMaxSide = 640;
    static QImage loadImage(const QString &path, int maxSide = kMaxSide);
    // Blocks until every background decode has ended; their results are then
    // queued for the GUI thread. A barrier for tests and screenshots.
    static void waitForDecodes();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void decodeInBackground();

    Fit m_fit;
    Decode m_decode = Decode::Now;
    QString m_path;
    QImage m_image;
    QFuture<QImage> m_pending;
    // Counts the paths set, so a decode that a newer path overtook is dropped.
    quint64 m_request = 0;
    bool m_decoding = false;
    QColor m_background;
    QColor m_iconColor;
    int m_topRadius = 0;
    int m_bottomRadius = 0;
};

} // namespace warmika
