#pragma once

#include "platform/program_version.h"

namespace warmika {

// The version the build was made with (the CMake project version).
class BuildProgramVersion : public ProgramVersion
{
public:
    QString version() const override;
};

} // namespace warmika
