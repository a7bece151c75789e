#pragma once

#include <QAbstractButton>
#include <QImage>

namespace warmika {

class AppContext;

// One of the shop's pictures on the settings form (profile photo, logo,
// banner, QRIS code). A click, Space or Enter opens the image picker; the
// chosen file is checked and copied into the program's own picture folder,
// and the copy's path becomes the form's value, so the shop keeps the picture
// when the original is moved or deleted. Cancelling changes nothing; a file
// that is refused (no image, over 20 MB) or cannot be copied leaves the value
// as it was and says why. Nothing is stored until the form is saved.
class StoreImagePicker : public QAbstractButton
{
    Q_OBJECT

public:
    StoreImagePicker(AppContext &context, QWidget *parent = nullptr);
    // A copy chosen and never saved goes with the form: it would only take room.
    ~StoreImagePicker() override;

    // The form's value: the copy's path, or empty for no picture.
    QString path() const { return m_path; }
    // Shows the picture at `path` without announcing a change; a file that is
    // missing or no picture shows the placeholder.
    void setPath(const QString &path);
    bool showsImage() const { return !m_image.isNull(); }

    // Opens the picker (what a click does).
    void pick();
    // The form was saved: the chosen copy is the shop's now and stays.
    void keepChosen();

Q_SIGNALS:
    // A newly chosen picture's copy.
    void pathChanged(const QString &path);
    // The chosen file was refused or could not be copied.
    void pickFailed(const QString &error);

protected:
    const QImage &image() const { return m_image; }
    // The size the picture is decoded at, at most.
    virtual int decodeSide() const { return 640; }

private:
    AppContext &m_context;
    QString m_path;
    QImage m_image;
    // The copy of a picture chosen since the last save, if any.
    QString m_unsavedCopy;
};

} // namespace warmika
