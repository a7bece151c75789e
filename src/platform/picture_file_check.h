#pragma once

#include <QString>

namespace warmika {

// Whether a picked file may become one of the program's pictures: it must be
// an image the program can read, of at most 20 MB. Called before anything is
// copied, so a refused file leaves nothing behind.
class PictureFileCheck
{
public:
    static constexpr qint64 kMaxBytes = 20ll * 1024 * 1024;

    // Throws std::runtime_error with the reason, in the user's words.
    static void ensureUsable(const QString &path);
};

} // namespace warmika
