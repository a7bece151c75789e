// warmika-dev-backend: a local stand-in for the hosted backend, for tests and
// offline runs. Listens on 127.0.0.1 only and writes its e-mails to stdout.

#include "dev_backend_server.h"
#include "dev_backend_store.h"
#include "ledger_schema.h"
#include "pg_rest_layer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika::devbackend;

namespace {

// Returns the exit code, so that main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "warmika-dev-backend: %s\n", qUtf8Printable(message));
    return 1;
}

// Rewrites env.json only when its content changes, so a build configured from
// it is not reconfigured on every start.
bool writeEnvFile(const QString &path, const QString &url, const QString &anonKey)
{
    // QJsonObject keeps its keys sorted, so equal values give equal bytes and the comparison below
    // is reliable.
    const QByteArray content =
        QJsonDocument(QJsonObject{{u"SUPABASE_URL"_s, url}, {u"SUPABASE_ANON_KEY"_s, anonKey}})
            .toJson(QJsonDocument::Indented);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    // QSaveFile writes to a temporary file and renames it on commit, so a reader sees the old
    // content or the new, not half of it. An error in write() is remembered and makes commit()
    // return false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

} // namespace

// The order of the steps matters: the arguments are checked before anything is created, the store
// and PostgreSQL are opened before the server that uses them, and the server listens before the
// configuration and env.json are written, because both can contain the port it was given.
int main(int argc, char *argv[])
{
    // Everything this process creates (accounts, keys, tokens) is for this user only.
    umask(077);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"warmika-dev-backend"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Local stand-in for the hosted backend: accounts, e-mail links in the log, "
        "and the app_config table."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port on 127.0.0.1; 0 picks a free one."_s,
                                        u"N"_s, u"54329"_s);
    const QCommandLineOption dataOption(u"data"_s, u"Folder for the accounts and env.json."_s,
                                        u"DIR"_s);
    const QCommandLineOption autoconfirmOption(u"autoconfirm"_s,
                                               u"Confirm new addresses without an e-mail."_s);
    const QCommandLineOption versionOption(u"latest-version"_s, u"app_config latest_version."_s,
                                           u"V"_s);
    const QCommandLineOption urlOption(u"download-url"_s, u"app_config latest_download_url."_s,
                                       u"URL"_s);
    const QCommandLineOption packageOption(
        u"package"_s,
        u"Serve FILE at /downloads/<its name> and publish that address as "
        "latest_download_url, unless --download-url is given."_s,
        u"FILE"_s);
    const QCommandLineOption demoOption(
        u"demo-account"_s, u"Create (or reset) a confirmed account; may be repeated."_s,
        u"EMAIL:PASSWORD"_s);
    const QCommandLineOption expiryOption(
        u"jwt-expiry"_s, u"Lifetime of access tokens in seconds."_s, u"SECONDS"_s, u"3600"_s);
    const QCommandLineOption postgresOption(
        u"postgres"_s, u"Serve /rest/v1 from this PostgreSQL (a libpq URI or connection string)."_s,
        u"URI"_s);
    const QCommandLineOption migrateOption(
        u"apply-migrations"_s,
        u"With --postgres: first give the database what a hosted project has and apply the "
        "migrations it has not had yet."_s);
    const QCommandLineOption faultsOption(
        u"allow-faults"_s, u"Tests only: serve /dev/faults to drop replies after commit."_s);
    parser.addOptions({portOption, dataOption, autoconfirmOption, versionOption, urlOption,
                       packageOption, demoOption, expiryOption, postgresOption, migrateOption,
                       faultsOption});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options that parsed.
    parser.process(app);

    if (!parser.isSet(dataOption))
        return fail(u"--data DIR is required"_s);
    bool ok = false;
    // The range is checked on the wide type before the cast to quint16 further down; 65536 would
    // otherwise wrap to 0 and silently mean "pick a free port".
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return fail(u"--port needs a number from 0 to 65535"_s);
    // Zero is refused too, as such a token would expire the moment it was issued.
    const qint64 expiry = parser.value(expiryOption).toLongLong(&ok);
    if (!ok || expiry <= 0)
        return fail(u"--jwt-expiry needs a positive number of seconds"_s);

    if (parser.isSet(migrateOption) && !parser.isSet(postgresOption))
        return fail(u"--apply-migrations needs --postgres"_s);
    // Checked here so that a wrong path stops the start instead of showing up at the first
    // download.
    const QString packageFile = parser.value(packageOption);
    if (!packageFile.isEmpty() && !QFileInfo(packageFile).isReadable())
        return fail(u"cannot read the package "_s + packageFile);

    const QDir dataDir(parser.value(dataOption));
    // mkpath(".") creates the folder itself with any missing parents, and also succeeds when it
    // already exists.
    if (!dataDir.mkpath(u"."_s))
        return fail(u"cannot create "_s + dataDir.path());

    // The store, the server and the PostgreSQL layer live inside this block, so an exception
    // during setup destroys them before the handler prints its text.
    try {
        DevBackendStore store(dataDir.filePath(u"dev-backend.sqlite"_s));

        // The command line decides the two app_config rows the update screen reads.
        const auto configValue = [&](const QCommandLineOption &option) {
            // An option that was not given stays apart from one given with an empty value.
            return parser.isSet(option) ? std::optional(parser.value(option)) : std::nullopt;
        };
        // The position counts: the download address is filled in later through config[1].
        QList<QPair<QString, std::optional<QString>>> config{
            {u"latest_version"_s, configValue(versionOption)},
            {u"latest_download_url"_s, configValue(urlOption)}};

        // Declared before the server, which gets only a raw pointer to it, so that it is destroyed
        // after the server. It stays null without --postgres.
        std::unique_ptr<PgRestLayer> rest;
        QString restSource = u"app_config from its own store"_s;
        if (parser.isSet(postgresOption)) {
            restSource = u"PostgreSQL"_s;
            rest = std::make_unique<PgRestLayer>(parser.value(postgresOption));
            if (parser.isSet(migrateOption)) {
                // The SQL comes from the program's own resources, so this works from any working
                // directory. It has to finish before the server starts answering requests on those
                // tables.
                const QStringList applied =
                    LedgerSchema::fromFolder(u":/supabase"_s).applyTo(rest->connection());
                restSource += u"; migrations applied now: "_s +
                              (applied.isEmpty() ? u"none"_s : applied.join(u", "_s));
            }
        }

        DevBackendServer::Options options;
        options.autoconfirm = parser.isSet(autoconfirmOption);
        options.jwtExpirySeconds = expiry;
        options.allowFaults = parser.isSet(faultsOption);
        // Made absolute so that the path no longer depends on the working directory.
        if (!packageFile.isEmpty())
            options.packageFile = QFileInfo(packageFile).absoluteFilePath();
        DevBackendServer server(store, options, rest.get());

        // With --port 0 the real port is known only from here on; baseUrl() and packageUrl() are
        // read after this call.
        const quint16 bound = server.listen(static_cast<quint16>(port));
        if (bound == 0)
            return fail(u"cannot listen on 127.0.0.1:%1"_s.arg(port));

        // The package's address is known once the port is.
        if (!packageFile.isEmpty() && !parser.isSet(urlOption))
            config[1].second = server.packageUrl();
        // The PostgreSQL layer gets both entries, including unset ones, while the store's table
        // takes only those with a value.
        if (rest) {
            rest->setAppConfig(config);
        } else {
            QList<QPair<QString, QString>> rows;
            for (const auto &[key, value] : config) {
                if (value)
                    rows.append({key, *value});
            }
            // Replaces the whole table even when rows is empty, so a version or address from an
            // earlier run does not linger.
            store.replaceAppConfig(rows);
        }

        const QStringList demoAccounts = parser.values(demoOption);
        for (const QString &value : demoAccounts) {
            // Splits at the first colon, so a password may contain more of them: "me:pa:ss" has it
            // at index 2, giving "me" and "pa:ss". A missing colon (-1) and an empty address (0)
            // are both refused.
            const qsizetype colon = value.indexOf(u':');
            if (colon <= 0)
                return fail(u"--demo-account needs EMAIL:PASSWORD"_s);
            const QString error = server.ensureDemoAccount(value.left(colon), value.mid(colon + 1));
            if (!error.isEmpty())
                return fail(error);
        }

        // Written after listen(), so the address in it carries the port actually bound.
        const QString envPath = dataDir.filePath(u"env.json"_s);
        if (!writeEnvFile(envPath, server.baseUrl(), server.anonKey()))
            return fail(u"cannot write "_s + envPath);

        server.log(u"data in %1; e-mail confirmation %2"_s.arg(
            dataDir.absolutePath(), options.autoconfirm ? u"off (--autoconfirm)"_s : u"on"_s));
        server.log(u"env.json: "_s + QDir::cleanPath(dataDir.absoluteFilePath(u"env.json"_s)));
        server.log(u"/rest/v1 served from "_s + restSource);
        if (options.allowFaults)
            server.log(u"faults allowed: /dev/faults and X-Dev-Fault"_s);
        // Tests and scripts wait for this line.
        server.log(u"listening on "_s + server.baseUrl());
        return app.exec();
    } catch (const std::exception &e) {
        // Setup errors thrown as exceptions, such as a database that can't be opened or a missing
        // migration, end with the same message form and exit code 1 as the checks above.
        return fail(QString::fromUtf8(e.what()));
    }
}
