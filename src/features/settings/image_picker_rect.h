#pragma once

#include "features/settings/store_image_picker.h"

namespace warmika {

// A full-width box 120 high with rounded corners and a thin border (logo,
// banner, QRIS code) showing the picture; without one, or when the file cannot
// be read, the picker's icon stands above its placeholder text.
class ImagePickerRect : public StoreImagePicker
{
    Q_OBJECT

public:
    static constexpr int kHeight = 120;
    static constexpr int kRadius = 12;

    // Cover: the picture fills the box, cropped (a logo, a banner). Contain:
    // the whole picture fits inside it (a QRIS code, which must be checked by
    // eye whole).
    enum class Fit { Cover, Contain };

    ImagePickerRect(AppContext &context, const QString &iconName, const QString &placeholder,
                    Fit fit = Fit::Cover, QWidget *parent = nullptr);

    QString placeholder() const { return text(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int decodeSide() const override { return 1200; }

private:
    QString m_iconName;
    Fit m_fit;
};

} // namespace warmika
