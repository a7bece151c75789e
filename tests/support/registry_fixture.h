#pragma once

// The registry of a test: the program's shared objects over a real database
// in a temporary folder, with the platform's recording fakes.
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"

#include <QDateTime>
#include <QString>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <memory>
#include <optional>

namespace warmika::test {

struct RegistryFixture
{
    struct Options
    {
        bool supabaseConfigured = true;
        // Makes the client of a backend the test started, at every start of
        // the registry (its sign-in can live in the platform's temp folder);
        // the build's backend when empty.
        std::function<std::shared_ptr<BackendClient>(const testing::TestPlatform &)> backend{};
        // "Now" for the calendar's work; the clock's when empty.
        std::function<QDateTime()> clock{};
        // The folder as the registry asks for it; the platform's when empty.
        std::function<QString()> documentsDir{};
        // A documents folder of the test's own for the platform; its
        // temporary one when empty.
        QString documents{};
        // Changes to the platform's fakes the registry gets (a sharer of the
        // test's own).
        std::function<void(PlatformServices &)> services{};
    };

    testing::TestPlatform platform;
    // The client the backend option made, or null.
    std::shared_ptr<BackendClient> client;
    std::unique_ptr<AppContext> context;

    RegistryFixture()
        : RegistryFixture(Options{})
    {
    }

    explicit RegistryFixture(Options options)
        : m_options(std::move(options))
    {
        makeContext();
    }

    ~RegistryFixture() { close(); }

    RegistryFixture(const RegistryFixture &) = delete;
    RegistryFixture &operator=(const RegistryFixture &) = delete;

    // A new registry over the same folder, as after a restart of the program.
    void restart()
    {
        close();
        makeContext();
    }

    // The registry gone, after what was under way has come back, as when the
    // program quits.
    void close()
    {
        // A file never opened is not opened for this.
        const bool drained = !context || !context->database().isOpen() || settle();
        context.reset();
        client.reset();
        QVERIFY2(drained, "work was still under way when the registry closed");
    }

    // Everything under way has come back (see test::settle).
    bool settle() { return test::settle(context->database()); }

    // A stored setting, or none.
    std::optional<QString> storedSetting(const QString &key)
    {
        return await(context->settingsRepository().get(key));
    }

    // A stored setting, "<absent>" for none.
    QString setting(const QString &key)
    {
        return storedSetting(key).value_or(QStringLiteral("<absent>"));
    }

    // One number from the database.
    qint64 count(const QString &sql)
    {
        return await(context->database().run(
            [sql](SQLite::Database &db) { return db.execAndGet(sql.toStdString()).getInt64(); }));
    }

    // One text from the database, "<null>" for none.
    QString text(const QString &sql)
    {
        return await(context->database().run([sql](SQLite::Database &db) {
            SQLite::Statement s(db, sql.toStdString());
            if (!s.executeStep() || s.getColumn(0).isNull())
                return QStringLiteral("<null>");
            return QString::fromStdString(s.getColumn(0).getString());
        }));
    }

private:
    void makeContext()
    {
        if (!m_options.documents.isEmpty())
            platform.directories->setDocumentsDir(m_options.documents);
        AppContext::Options options;
        options.documentsDir =
            m_options.documentsDir ? m_options.documentsDir : platform.documentsDirFn();
        if (m_options.backend)
            client = m_options.backend(platform);
        options.backendClient = client;
        options.supabaseConfigured = m_options.supabaseConfigured;
        options.platform = platform.services();
        if (m_options.services)
            m_options.services(options.platform);
        if (m_options.clock)
            options.clock = m_options.clock;
        context = std::make_unique<AppContext>(std::move(options));
    }

    Options m_options;
};

} // namespace warmika::test
