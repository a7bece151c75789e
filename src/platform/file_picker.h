#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

// Lets the user choose one existing file to open (a catalog to import, say).
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // `title` heads the dialog; `nameFilter` is in QFileDialog's form
    // ("File CSV (*.csv)"). The chosen file's absolute path, or nothing when
    // the user cancelled.
    virtual QFuture<std::optional<QString>> pickFile(const QString &title,
                                                     const QString &nameFilter) = 0;
};

} // namespace warmika
