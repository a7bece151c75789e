#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

PrivateFolder::PrivateFolder(std::function<QString()> base)
    : m_base(std::move(base))
{
}

PrivateFolder::~PrivateFolder() = default;

QString PrivateFolder::path() const
{
    return m_dir ? m_dir->path() : QString();
}

QString PrivateFolder::writeFile(const QString &fileName, const QByteArray &bytes)
{
    if (!m_dir) {
        const QString base = m_base ? m_base() : QString();
        if (base.isEmpty() || !QDir().mkpath(base))
            throw std::runtime_error("folder sementara tidak bisa dibuat");
        // A fresh name each run, made with mode 0700 by the system call that
        // creates it, so no one else can have put anything there first.
        auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(u"warmika-XXXXXX"_s));
        if (!dir->isValid())
            throw std::runtime_error("folder sementara tidak bisa dibuat");
        m_dir = std::move(dir);
    }
    const QString target = m_dir->filePath(fileName);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(
            QString(u"berkas tidak bisa disimpan di "_s + QDir::toNativeSeparators(target))
                .toStdString());
    }
    // The renamed file keeps what it was made with, but a replaced one may not.
    QFile::setPermissions(target, kOwnerOnly);
    return target;
}

} // namespace warmika
