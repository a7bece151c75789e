#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace warmika {

// The sign-in kept between runs: one JSON file readable and writable by the
// user alone. Every write replaces the file whole, so a crash leaves either the
// old or the new sign-in, never half of one.
class SessionStore
{
public:
    explicit SessionStore(QString filePath);

    // The default place: "session.json" in the program's configuration directory.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    // Nothing when there is no file or it cannot be read as a JSON object.
    std::optional<QJsonObject> load() const;
    // Throws BackendException when the file cannot be written.
    void save(const QJsonObject &tokenResponse) const;
    // Throws BackendException when an existing file cannot be removed.
    void clear() const;

private:
    QString m_filePath;
};

} // namespace warmika
