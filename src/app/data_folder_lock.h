#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace warmika {

// One program per data folder: a lock file beside the data file, held for the
// whole run. Two copies on one file would each keep their own cart and could
// ring up the same sale twice. A lock left by a copy that was killed or lost
// its power is recognised as stale (its process is gone) and taken over.
class DataFolderLock
{
public:
    static inline const QString kFileName = QStringLiteral("warmika.sqlite.lock");

    enum class Outcome {
        Taken,         // this copy holds the folder now
        HeldByAnother, // another running copy holds it
        NotPossible,   // the folder cannot take the lock file (read-only, no folder)
    };

    explicit DataFolderLock(QString folder);
    ~DataFolderLock();

    // Takes the lock without waiting.
    Outcome take();
    QString filePath() const;

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace warmika
