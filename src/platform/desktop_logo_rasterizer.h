#pragma once

#include "platform/logo_rasterizer.h"

namespace warmika {

// Reads the picture with Qt's image readers, lays it on white, scales it to
// fit and dithers it to black and white, so a photo keeps its shades and a
// flat logo its edges.
class DesktopLogoRasterizer : public LogoRasterizer
{
public:
    std::optional<MonoBitmap> rasterize(const QString &path, int maxWidth,
                                        int maxHeight) const override;
};

} // namespace warmika
