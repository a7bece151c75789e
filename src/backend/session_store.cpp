/*
 * Keeps one JSON object on disk at a single path: save() writes it, load() reads it back and
 * clear() removes it. The object holds nothing but the path, so each call works on the file as it
 * is at that moment. Reading gives nothing on failure, while save() and clear() throw.
 */
#include "backend/session_store.h"

#include "backend/backend_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOwnerOnlyDir = kOwnerOnly | QFileDevice::ExeOwner;

} // namespace

SessionStore::SessionStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString SessionStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/session.json"_s;
}

std::optional<QJsonObject> SessionStore::load() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

void SessionStore::save(const QJsonObject &tokenResponse) const
{
    const QFileInfo info(m_filePath);
    QDir dir = info.absoluteDir();
    if (!dir.exists()) {
        // The path "." makes the folder itself, along with any missing parents.
        if (!dir.mkpath(u"."_s))
            throw BackendException(u"Folder sesi tidak dapat dibuat: "_s + dir.path());
        QFile::setPermissions(dir.path(), kOwnerOnlyDir);
    }

    // The old file stays untouched until commit(): a throw before it destroys the QSaveFile, which
    // discards the temporary file.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw BackendException(u"Berkas sesi tidak dapat ditulis: "_s + file.errorString());
    // Narrow the permissions before the tokens are written, not after.
    if (!file.setPermissions(kOwnerOnly))
        throw BackendException(u"Hak akses berkas sesi tidak dapat diatur"_s);
    // The result needs no check here, because QSaveFile remembers a write error and commit() then
    // returns false.
    file.write(QJsonDocument(tokenResponse).toJson(QJsonDocument::Compact));
    if (!file.commit())
        throw BackendException(u"Berkas sesi tidak dapat disimpan: "_s + file.errorString());
}

void SessionStore::clear() const
{
    QFile file(m_filePath);
    // A file that is already absent counts as cleared.
    if (file.exists() && !file.remove())
        throw BackendException(u"Berkas sesi tidak dapat dihapus: "_s + file.errorString());
}

} // namespace warmika
