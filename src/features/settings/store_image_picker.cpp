/*
 * Turns a click into a private copy of the chosen picture: pick() copies the file, shows it
 * through setPath() and announces the new path. `m_unsavedCopy` tracks the copy until keepChosen()
 * releases it or it is deleted.
 */
#include "features/settings/store_image_picker.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "platform/picture_store.h"
#include "ui/image_box.h"

#include <QFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace warmika {

StoreImagePicker::StoreImagePicker(AppContext &context, QWidget *parent)
    : QAbstractButton(parent)
    , m_context(context)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(u"Pilih gambar"_s);
    connect(this, &QAbstractButton::clicked, this, &StoreImagePicker::pick);
}

// Deletes only the unsaved copy, never `m_path`, which may be a picture already stored.
StoreImagePicker::~StoreImagePicker()
{
    if (!m_unsavedCopy.isEmpty())
        QFile::remove(m_unsavedCopy);
}

void StoreImagePicker::keepChosen()
{
    m_unsavedCopy.clear();
}

// Leaves `m_unsavedCopy` alone, so loading a stored path never marks that file for deletion.
void StoreImagePicker::setPath(const QString &path)
{
    m_path = path;
    m_image = ImageBox::loadImage(path, decodeSide());
    update();
}

void StoreImagePicker::pick()
{
    const auto &platform = m_context.platform();
    if (!platform.imagePicker)
        return;
    guarded::then(platform.imagePicker->pickImage(), this, [this](std::optional<QString> picked) {
        if (!picked || picked->isEmpty())
            return; // cancelled
        const auto &directories = m_context.platform().directories;
        try {
            // Copied before the earlier copy is removed: if this throws, the old picture, its path
            // and its file all stay.
            const QString copy =
                PictureStore::copyIn(directories ? directories->documentsDir() : QString(),
                                     PictureStore::kStoreFolder, *picked);
            // A picture chosen before this one and never saved is not needed.
            if (!m_unsavedCopy.isEmpty())
                QFile::remove(m_unsavedCopy);
            m_unsavedCopy = copy;
            setPath(copy);
            Q_EMIT pathChanged(copy);
        } catch (const std::exception &e) {
            Q_EMIT pickFailed(QString::fromUtf8(e.what()));
        }
    });
}

} // namespace warmika
