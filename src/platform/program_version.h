#pragma once

#include <QString>

namespace warmika {

// The version number of the running program ("1.0.0").
class ProgramVersion
{
public:
    virtual ~ProgramVersion() = default;

    virtual QString version() const = 0;
};

} // namespace warmika
