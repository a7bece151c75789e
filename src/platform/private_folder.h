#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace warmika {

// A folder only this user can enter (0700), made under a base folder on first
// use and removed with everything in it when the object goes. Files handed to
// other programs (a receipt to print, a report to attach) live here, so they
// are neither readable by others on a shared computer nor left behind after
// the program exits.
class PrivateFolder
{
public:
    // `base` is asked on first use (the system's temporary folder).
    explicit PrivateFolder(std::function<QString()> base);
    ~PrivateFolder();

    // Writes the whole file as `fileName` (a plain name) readable and writable
    // by this user alone (0600) and returns its full path; throws with the
    // reason when it cannot.
    QString writeFile(const QString &fileName, const QByteArray &bytes);

    // The folder's path; empty before the first file.
    QString path() const;

private:
    std::function<QString()> m_base;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace warmika
