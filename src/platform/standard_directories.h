#pragma once

#include "platform/directories.h"

namespace warmika {

// The desktop's own locations, as QStandardPaths reports them.
class StandardDirectories : public Directories
{
public:
    QString documentsDir() const override;
    QString tempDir() const override;
};

} // namespace warmika
