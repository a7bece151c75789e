#pragma once

#include "platform/directories.h"

#include <QDir>
#include <QTemporaryDir>

namespace warmika::testing {

// Documents and temp folders inside one temporary directory that disappears with
// the object; or any two paths a test names (one that cannot be created, say).
class FakeDirectories : public Directories
{
public:
    FakeDirectories()
        : m_documents(m_root.filePath(QStringLiteral("documents")))
        , m_temp(m_root.filePath(QStringLiteral("temp")))
    {
        QDir(m_root.path()).mkpath(QStringLiteral("documents"));
        QDir(m_root.path()).mkpath(QStringLiteral("temp"));
    }
    FakeDirectories(QString documents, QString temp)
        : m_documents(std::move(documents))
        , m_temp(std::move(temp))
    {
    }

    QString documentsDir() const override { return m_documents; }
    QString tempDir() const override { return m_temp; }

    void setDocumentsDir(const QString &path) { m_documents = path; }

private:
    QTemporaryDir m_root;
    QString m_documents;
    QString m_temp;
};

} // namespace warmika::testing
