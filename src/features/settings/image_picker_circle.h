#pragma once

#include "features/settings/store_image_picker.h"

namespace warmika {

// The shop's profile photo: a circle of radius 52 filled with the picture, or
// a store icon on a muted ground, with a small camera badge at its lower right.
class ImagePickerCircle : public StoreImagePicker
{
    Q_OBJECT

public:
    static constexpr int kRadius = 52;
    static constexpr int kBadgeRadius = 16;

    ImagePickerCircle(AppContext &context, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int decodeSide() const override { return 4 * kRadius; }
};

} // namespace warmika
