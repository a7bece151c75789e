/*
 * Opens the data file as soon as the gate is built and shows one of two pages: a spinner while it
 * waits, or the problem with a retry. The first opening and each retry go through whenOpened() to
 * settle(), which either resets the navigator to its home or shows the problem page. From the
 * first failure on, the Enter key retries as well as the button.
 */
#include "app/data_file_gate.h"

#include "app/data_file_screen.h"
#include "core/guarded_future.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

QWidget *DataFileGate::homeScreen(AppContext &context, Navigator &navigator,
                                  const HomeFactory &home)
{
    // The factory is asked anew at each call, so the same home request yields the gate before the
    // file is open and the real screen afterwards.
    if (!context.isSupabaseConfigured() || context.database().isOpen())
        return home();
    return new DataFileGate(context, navigator);
}

DataFileGate::DataFileGate(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"dataFileGate"_s);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_waiting = new QWidget(this);
    auto *column = new QVBoxLayout(m_waiting);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    auto *spinner = new ProgressSpinner(48, m_waiting);
    spinner->setObjectName(u"dataFileSpinner"_s);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    m_preparing = new QLabel(u"Menyiapkan data…"_s, m_waiting);
    m_preparing->setObjectName(u"dataFilePreparing"_s);
    m_preparing->setAlignment(Qt::AlignCenter);
    m_preparing->setWordWrap(true);
    m_preparing->setProperty("role", u"muted"_s);
    // Only slow work is announced; a quick opening shows the spinner alone.
    m_preparing->hide();
    column->addWidget(m_preparing);
    column->addStretch(1);
    m_pages->addWidget(m_waiting);

    m_problem = new DataFileScreen(this);
    connect(m_problem, &DataFileScreen::retryRequested, this, &DataFileGate::retry);
    m_pages->addWidget(m_problem);
    m_pages->setCurrentWidget(m_waiting);

    AppDatabase &database = m_context.database();
    // Connected before open() is called, so that the signal cannot be missed.
    connect(&database, &AppDatabase::preparingData, m_preparing, &QWidget::show);
    whenOpened(database.open());
}

void DataFileGate::whenOpened(const QFuture<std::optional<DatabaseError>> &opening)
{
    // Always from the event loop: an opening that finished before this was
    // attached would otherwise settle at once, inside the navigator's own
    // resetToHome() that is building this screen.
    guarded::then(opening, this, [this](std::optional<DatabaseError> problem) {
        // The problem is captured by value because the call runs after this callback has returned.
        // With the gate as context object, Qt drops the call if the gate is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, problem] { settle(problem); }, Qt::QueuedConnection);
    });
}

void DataFileGate::settle(const std::optional<DatabaseError> &problem)
{
    // Cleared on either outcome; otherwise retry() would refuse every later attempt.
    m_retrying = false;
    if (!problem) {
        // The home factory now builds the first-screen gate; this screen goes.
        m_navigator.resetToHome();
        // Nothing of the gate may be touched after the reset, which replaces this screen.
        return;
    }
    m_problem->showProblem(*problem);
    m_pages->setCurrentWidget(m_problem);
    m_problem->setFocus();
    // Registered at the first failure only. A second failure finds the registration active and
    // does not add another handler, which would answer the same key twice.
    if (!m_keys.isActive()) {
        m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) {
            if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
                return false;
            // Enter counts as handled even when the waiting page shows, but retries only from the
            // problem page.
            if (m_pages->currentWidget() == m_problem)
                retry();
            return true;
        });
    }
}

void DataFileGate::retry()
{
    // The button and the Enter key both lead here, so a second press during an attempt must not
    // reopen the file again.
    if (m_retrying)
        return;
    m_retrying = true;
    // The problem page stays up during the attempt; a new failure resets its button through
    // showProblem().
    m_problem->setRetrying(true);
    whenOpened(m_context.database().reopen());
}

} // namespace warmika
