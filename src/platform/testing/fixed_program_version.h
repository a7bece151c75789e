/*
 * Reports a version held in memory: the one given to the constructor, 1.0.0 by default, until
 * setVersion() replaces it.
 */
#pragma once

#include "platform/program_version.h"

namespace warmika::testing {

class FixedProgramVersion : public ProgramVersion
{
public:
    explicit FixedProgramVersion(QString version = QStringLiteral("1.0.0"))
        : m_version(std::move(version))
    {
    }

    QString version() const override { return m_version; }
    void setVersion(const QString &version) { m_version = version; }

private:
    QString m_version;
};

} // namespace warmika::testing
