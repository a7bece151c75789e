#pragma once

#include "backend/backend_client.h"
#include "data/providers/sync_options.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QApplication;
class QMessageBox;

namespace warmika {

class AppContext;
class Directories;
class WarmikaApp;

// The program from its application object on: the lock on the data folder,
// the start-up sequence, the registry and the window. main() runs it as it
// is; the test driver runs the same thing on a folder of its own.
class Program
{
public:
    struct Setup
    {
        // The documents and temporary folders; the desktop's own when empty.
        std::shared_ptr<Directories> directories;
        // A set-up computer without the network: the gate opens the data file
        // as in a build with a backend, and every call to the backend fails.
        bool offline = false;
        // A backend other than the build's (the test driver's dev backend),
        // its sign-in kept in the file the options name.
        std::optional<BackendClient::Options> backend;
        // The pace of the sharing with the shop's other computers.
        std::optional<SyncOptions> sync;
        // A catalog file the import offers to the owner's empty counter
        // (see CatalogOffer); empty for none.
        QString offeredCatalog;
        // Called once the window is shown.
        std::function<void(WarmikaApp &window, AppContext &context)> windowShown;
    };

    // Returns the exit code: non-zero when another copy already runs on the
    // same data folder.
    static int run(QApplication &app, Setup setup);

    // The second copy's only window: another copy already runs on `folder`.
    // It closes with Enter or Esc.
    static QMessageBox *alreadyRunningMessage(const QString &folder);
};

} // namespace warmika
