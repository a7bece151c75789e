#pragma once

#include <QWidget>

class QLabel;

namespace warmika {

class ImageBox;

// The shop's QRIS code on the payment sheet, with what the buyer is to do;
// a tap asks for it larger. A picture that cannot be read says so.
class QrisPanel : public QWidget
{
    Q_OBJECT

public:
    explicit QrisPanel(QWidget *parent = nullptr);

    void setPath(const QString &path);
    // Shows or hides "cannot be opened" by whether the picture was read.
    void checkPicture();

Q_SIGNALS:
    void zoomRequested();

private:
    ImageBox *m_image = nullptr;
    QLabel *m_unreadable = nullptr;
};

} // namespace warmika
