/*
 * Hands out the version constant compiled into the program.
 */
#include "platform/build_program_version.h"

#include "core/build_config.h"

namespace warmika {

QString BuildProgramVersion::version() const
{
    return QString::fromLatin1(buildconfig::kVersion);
}

} // namespace warmika
