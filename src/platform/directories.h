#pragma once

#include <QString>

namespace warmika {

// Where the program keeps its files: the user's documents directory (the
// database and product pictures) and a scratch directory for files handed to
// other programs.
class Directories
{
public:
    virtual ~Directories() = default;

    virtual QString documentsDir() const = 0;
    virtual QString tempDir() const = 0;
};

} // namespace warmika
