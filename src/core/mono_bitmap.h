#pragma once

#include <QByteArray>

namespace warmika {

// A picture as a thermal printer prints it: one bit per dot, 1 for black,
// rows top to bottom, each row (width + 7) / 8 bytes with the leftmost dot in
// the highest bit.
struct MonoBitmap
{
    int width = 0;
    int height = 0;
    QByteArray bits;

    int bytesPerRow() const { return (width + 7) / 8; }
    bool isNull() const { return width <= 0 || height <= 0; }
    bool isBlack(int x, int y) const
    {
        const auto byte = static_cast<unsigned char>(bits.at(y * bytesPerRow() + x / 8));
        return (byte >> (7 - x % 8)) & 1;
    }

    bool operator==(const MonoBitmap &) const = default;
};

} // namespace warmika
