#pragma once

#include <QImage>
#include <QWidget>

namespace warmika {

class AppContext;

// The product picture on the form: a 96 × 96 box with a thin outline showing
// the picture (cropped to fill) or an add-photo icon. A click opens the image
// picker at once; the picked file is copied into the program's own picture
// folder and the copy's path is handed on. Cancelling changes nothing, and
// there is no way to remove a picture here.
class ImagePickerField : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 96;

    explicit ImagePickerField(AppContext &context, QWidget *parent = nullptr);

    QString imagePath() const { return m_path; }
    // Shows the picture at `path` without announcing a change.
    void setImagePath(const QString &path);
    bool showsImage() const { return !m_image.isNull(); }

    // Opens the picker (what a click does).
    void pick();

Q_SIGNALS:
    // The copy of a newly picked picture.
    void imageChanged(const QString &path);
    // The picked file could not be copied.
    void copyFailed(const QString &error);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppContext &m_context;
    QString m_path;
    QImage m_image;
};

} // namespace warmika
