#pragma once

#include "core/mono_bitmap.h"

#include <QString>

#include <optional>

namespace warmika {

// Turns the shop's logo into the black and white dots a receipt printer
// prints. Called off the GUI thread.
class LogoRasterizer
{
public:
    virtual ~LogoRasterizer() = default;

    // The picture at `path`, scaled down (never up) to fit `maxWidth` by
    // `maxHeight` dots, transparent parts white; nothing when the file cannot
    // be read as a picture.
    virtual std::optional<MonoBitmap> rasterize(const QString &path, int maxWidth,
                                                int maxHeight) const = 0;
};

} // namespace warmika
