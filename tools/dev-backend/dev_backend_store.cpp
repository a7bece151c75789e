/*
 * Keeps accounts, sessions, tokens and settings in one SQLite database, with one prepared
 * statement built per query and values passing through the small bind and read helpers. A sign-in
 * creates a session row and its first refresh token; each refresh then spends one token and adds
 * the next under the same session. Deleting a session takes its tokens with it through the foreign
 * keys, and that is how sign-out and the reuse check revoke access. Operations that must change
 * several rows together run in a transaction, which rolls back unless commit is reached. Times are
 * whole seconds handed in by the caller; no method here reads a clock.
 */
#include "dev_backend_store.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUuid>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

// In seconds, the unit of the nowSeconds arguments and of created_at.
constexpr qint64 kOneTimeTokenLifetime = 24 * 60 * 60;

// Parameter indexes count from 1, while the column indexes of textAt and timeAt count from 0. A
// null QString is bound as empty text, not as SQL NULL, so NOT NULL columns accept it.
void bindText(SQLite::Statement &st, int index, const QString &value)
{
    st.bind(index, value.toStdString());
}

// An empty optional becomes SQL NULL, which timeAt turns back into an empty optional.
void bindTime(SQLite::Statement &st, int index, const std::optional<qint64> &value)
{
    if (value)
        st.bind(index, static_cast<int64_t>(*value));
    else
        st.bind(index);
}

QString textAt(SQLite::Statement &st, int column)
{
    return QString::fromStdString(st.getColumn(column).getString());
}

// The NULL test has to come first: SQLite reads a NULL integer as 0, which would turn "never
// happened" into a real time at the epoch.
std::optional<qint64> timeAt(SQLite::Statement &st, int column)
{
    const SQLite::Column value = st.getColumn(column);
    if (value.isNull())
        return std::nullopt;
    return static_cast<qint64>(value.getInt64());
}

// No salt goes in, because rows are found by comparing digests: the same token must give the same
// 64 hex characters each time.
QString digest(const QString &token)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The array starts uninitialized, so the loop must fill every position. bounded(256) yields 0 to
// 255, drawn from the operating system's generator.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

// Uses the URL alphabet without padding, so the text needs no escaping in a link or header. 24
// bytes are 192 bits, at 6 bits a character 32 characters.
QString randomToken(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding |
                                                           QByteArray::OmitTrailingEquals));
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// The order is shared by three places: readUser takes columns 0 to 9 and insertUser binds 1 to 10
// in this sequence. A column added or moved here must be changed in both; updateUser has its own
// list.
constexpr const char *kUserColumns =
    "id, email, password_hash, user_metadata, email_confirmed_at, confirmation_sent_at, "
    "recovery_sent_at, last_sign_in_at, created_at, updated_at";

// Expects a statement already stepped onto a row selected with kUserColumns. It copies the values
// out, so the record outlives the statement.
UserRecord readUser(SQLite::Statement &st)
{
    UserRecord user;
    user.id = textAt(st, 0);
    user.email = textAt(st, 1);
    user.passwordHash = textAt(st, 2);
    // Text that does not parse as a JSON object gives empty metadata instead of an error.
    user.userMetadata = QJsonDocument::fromJson(textAt(st, 3).toUtf8()).object();
    user.emailConfirmedAt = timeAt(st, 4);
    user.confirmationSentAt = timeAt(st, 5);
    user.recoverySentAt = timeAt(st, 6);
    user.lastSignInAt = timeAt(st, 7);
    user.createdAt = st.getColumn(8).getInt64();
    user.updatedAt = st.getColumn(9).getInt64();
    return user;
}

} // namespace

DevBackendStore::DevBackendStore(const QString &filePath)
    : m_db(filePath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
{
    m_db.exec("PRAGMA journal_mode = WAL");
    // SQLite keeps this setting per connection, not in the file, and ignores it inside a
    // transaction. Without it the ON DELETE CASCADE clauses below would do nothing and deleted
    // sessions would leave their refresh tokens behind.
    m_db.exec("PRAGMA foreign_keys = ON");
    // Runs on each start; IF NOT EXISTS leaves existing tables as they are, so a column added to
    // this text does not reach a database made earlier.
    m_db.exec(R"sql(
        CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS users (
            id TEXT PRIMARY KEY,
            email TEXT NOT NULL UNIQUE,
            password_hash TEXT NOT NULL,
            user_metadata TEXT NOT NULL,
            email_confirmed_at INTEGER,
            confirmation_sent_at INTEGER,
            recovery_sent_at INTEGER,
            last_sign_in_at INTEGER,
            created_at INTEGER NOT NULL,
            updated_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS one_time_tokens (
            token_hash TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            type TEXT NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS sessions (
            id TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS refresh_tokens (
            token_hash TEXT PRIMARY KEY,
            session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
            revoked INTEGER NOT NULL DEFAULT 0,
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS app_config (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    )sql");
}

std::optional<QString> DevBackendStore::meta(const QString &key)
{
    SQLite::Statement st(m_db, "SELECT value FROM meta WHERE key = ?");
    bindText(st, 1, key);
    if (st.executeStep())
        return textAt(st, 0);
    return std::nullopt;
}

void DevBackendStore::setMeta(const QString &key, const QString &value)
{
    // The upsert lets callers store a key without knowing whether it exists; the last value wins.
    SQLite::Statement st(m_db, "INSERT INTO meta (key, value) VALUES (?, ?) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    bindText(st, 1, key);
    bindText(st, 2, value);
    st.exec();
}

// The 48 random bytes are stored as 64 base64 characters because meta.value is text. Replacing the
// stored value makes tokens signed with the old secret fail their signature check.
QByteArray DevBackendStore::jwtSecret()
{
    if (const std::optional<QString> stored = meta(u"jwt_secret"_s))
        return QByteArray::fromBase64(stored->toLatin1());
    const QByteArray secret = randomBytes(48);
    setMeta(u"jwt_secret"_s, QString::fromLatin1(secret.toBase64()));
    return secret;
}

// The column has no collation of its own, so the comparison is exact and case-sensitive: an
// address must be passed in the same spelling it was stored with.
std::optional<UserRecord> DevBackendStore::userByEmail(const QString &email)
{
    SQLite::Statement st(m_db,
                         std::string("SELECT ") + kUserColumns + " FROM users WHERE email = ?");
    bindText(st, 1, email);
    if (st.executeStep())
        return readUser(st);
    return std::nullopt;
}

std::optional<UserRecord> DevBackendStore::userById(const QString &id)
{
    SQLite::Statement st(m_db, std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
    bindText(st, 1, id);
    if (st.executeStep())
        return readUser(st);
    return std::nullopt;
}

// The caller supplies the id and both timestamps. An id or e-mail that is already taken breaks a
// uniqueness constraint and throws SQLite::Exception.
void DevBackendStore::insertUser(const UserRecord &user)
{
    SQLite::Statement st(m_db, std::string("INSERT INTO users (") + kUserColumns +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindText(st, 1, user.id);
    bindText(st, 2, user.email);
    bindText(st, 3, user.passwordHash);
    bindText(st, 4,
             QString::fromUtf8(QJsonDocument(user.userMetadata).toJson(QJsonDocument::Compact)));
    bindTime(st, 5, user.emailConfirmedAt);
    bindTime(st, 6, user.confirmationSentAt);
    bindTime(st, 7, user.recoverySentAt);
    bindTime(st, 8, user.lastSignInAt);
    st.bind(9, static_cast<int64_t>(user.createdAt));
    st.bind(10, static_cast<int64_t>(user.updatedAt));
    st.exec();
}

// Writes the whole record, so pass one that was just read, with the changes made to it; a field
// left empty overwrites the stored one. created_at is not touched, updated_at comes from the
// record, and an unknown id changes nothing without an error.
void DevBackendStore::updateUser(const UserRecord &user)
{
    SQLite::Statement st(m_db,
                         "UPDATE users SET email = ?, password_hash = ?, user_metadata = ?, "
                         "email_confirmed_at = ?, confirmation_sent_at = ?, recovery_sent_at = ?, "
                         "last_sign_in_at = ?, updated_at = ? WHERE id = ?");
    bindText(st, 1, user.email);
    bindText(st, 2, user.passwordHash);
    bindText(st, 3,
             QString::fromUtf8(QJsonDocument(user.userMetadata).toJson(QJsonDocument::Compact)));
    bindTime(st, 4, user.emailConfirmedAt);
    bindTime(st, 5, user.confirmationSentAt);
    bindTime(st, 6, user.recoverySentAt);
    bindTime(st, 7, user.lastSignInAt);
    st.bind(8, static_cast<int64_t>(user.updatedAt));
    bindText(st, 9, user.id);
    st.exec();
}

QString DevBackendStore::issueOneTimeToken(const QString &userId, const QString &type,
                                           qint64 nowSeconds)
{
    // Dropping the old token and storing the new one succeed or fail together, so a failed insert
    // leaves the earlier link working.
    SQLite::Transaction transaction(m_db);
    SQLite::Statement drop(m_db, "DELETE FROM one_time_tokens WHERE user_id = ? AND type = ?");
    bindText(drop, 1, userId);
    bindText(drop, 2, type);
    drop.exec();
    // 24 bytes give 48 hex characters. This return value is the sole readable copy, since the
    // table gets the digest.
    const QString token = QString::fromLatin1(randomBytes(24).toHex());
    SQLite::Statement st(m_db,
                         "INSERT INTO one_time_tokens (token_hash, user_id, type, created_at) "
                         "VALUES (?, ?, ?, ?)");
    bindText(st, 1, digest(token));
    bindText(st, 2, userId);
    bindText(st, 3, type);
    st.bind(4, static_cast<int64_t>(nowSeconds));
    st.exec();
    transaction.commit();
    return token;
}

std::optional<QString> DevBackendStore::peekOneTimeToken(const QString &token, const QString &type,
                                                         qint64 nowSeconds)
{
    SQLite::Statement st(m_db, "SELECT user_id FROM one_time_tokens "
                               "WHERE token_hash = ? AND type = ? AND created_at > ?");
    bindText(st, 1, digest(token));
    bindText(st, 2, type);
    // The comparison is strict: a token made at second 1000 still passes at 87399, where the limit
    // is 999, and fails at 87400, where the limit is 1000.
    st.bind(3, static_cast<int64_t>(nowSeconds - kOneTimeTokenLifetime));
    if (st.executeStep())
        return textAt(st, 0);
    return std::nullopt;
}

// The user id is looked up before the row goes, as it can't be found afterwards. The delete
// matches the digest alone, so a token presented with another type or past its lifetime is removed
// as well while the result is empty.
std::optional<QString> DevBackendStore::consumeOneTimeToken(const QString &token,
                                                            const QString &type, qint64 nowSeconds)
{
    const std::optional<QString> userId = peekOneTimeToken(token, type, nowSeconds);
    SQLite::Statement st(m_db, "DELETE FROM one_time_tokens WHERE token_hash = ?");
    bindText(st, 1, digest(token));
    st.exec();
    return userId;
}

// Opens no transaction of its own because both callers already hold one and SQLite does not nest
// them. The session row must exist first, or the foreign key refuses the insert.
QString DevBackendStore::newRefreshToken(const QString &sessionId, qint64 nowSeconds)
{
    const QString token = randomToken(24);
    SQLite::Statement st(m_db, "INSERT INTO refresh_tokens (token_hash, session_id, revoked, "
                               "created_at) VALUES (?, ?, 0, ?)");
    bindText(st, 1, digest(token));
    bindText(st, 2, sessionId);
    st.bind(3, static_cast<int64_t>(nowSeconds));
    st.exec();
    return token;
}

QPair<QString, QString> DevBackendStore::createSession(const QString &userId, qint64 nowSeconds)
{
    // Keeps a session from being stored without a refresh token if the second insert fails.
    SQLite::Transaction transaction(m_db);
    const QString sessionId = newUuid();
    SQLite::Statement st(m_db, "INSERT INTO sessions (id, user_id, created_at) VALUES (?, ?, ?)");
    bindText(st, 1, sessionId);
    bindText(st, 2, userId);
    st.bind(3, static_cast<int64_t>(nowSeconds));
    st.exec();
    const QString token = newRefreshToken(sessionId, nowSeconds);
    transaction.commit();
    return {sessionId, token};
}

// The three output pointers are written only on Rotated and must not be null then; on the other
// outcomes they keep what they held.
DevBackendStore::RefreshOutcome
DevBackendStore::rotateRefreshToken(const QString &refreshToken, qint64 nowSeconds,
                                    QString *sessionId, QString *userId, QString *newToken)
{
    SQLite::Transaction transaction(m_db);
    // The left join still returns the token row when its session is missing, with a NULL user_id,
    // which separates SessionGone from NotFound.
    SQLite::Statement find(m_db, "SELECT r.session_id, r.revoked, s.user_id FROM refresh_tokens r "
                                 "LEFT JOIN sessions s ON s.id = r.session_id "
                                 "WHERE r.token_hash = ?");
    bindText(find, 1, digest(refreshToken));
    if (!find.executeStep())
        return RefreshOutcome::NotFound;
    const QString session = textAt(find, 0);
    const bool revoked = find.getColumn(1).getInt() != 0;
    if (find.getColumn(2).isNull())
        return RefreshOutcome::SessionGone;
    const QString owner = textAt(find, 2);
    // Ends the read before the same tables are changed; the values needed later have been copied
    // out by now.
    find.reset();

    if (revoked) {
        // A spent token came back: someone may hold a copy, so end the session.
        SQLite::Statement drop(m_db, "DELETE FROM sessions WHERE id = ?");
        // The cascade removes each refresh token of the session, including the unspent successor,
        // so presenting any of them later gives NotFound. This branch needs its own commit, or the
        // deletion would be rolled back on return.
        bindText(drop, 1, session);
        drop.exec();
        transaction.commit();
        return RefreshOutcome::AlreadyUsed;
    }

    // The spent row is marked, not deleted: it is what lets a second use be recognized as
    // AlreadyUsed.
    SQLite::Statement spend(m_db, "UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?");
    bindText(spend, 1, digest(refreshToken));
    spend.exec();
    *newToken = newRefreshToken(session, nowSeconds);
    *sessionId = session;
    *userId = owner;
    transaction.commit();
    return RefreshOutcome::Rotated;
}

bool DevBackendStore::sessionExists(const QString &sessionId)
{
    SQLite::Statement st(m_db, "SELECT 1 FROM sessions WHERE id = ?");
    bindText(st, 1, sessionId);
    return st.executeStep();
}

void DevBackendStore::deleteSession(const QString &sessionId)
{
    SQLite::Statement st(m_db, "DELETE FROM sessions WHERE id = ?");
    bindText(st, 1, sessionId);
    st.exec();
}

// With the default second argument, empty text is bound, which differs from every generated id, so
// all the user's sessions go. A NULL there would match no row, as comparing with NULL is never
// true.
void DevBackendStore::deleteUserSessions(const QString &userId, const QString &exceptSessionId)
{
    SQLite::Statement st(m_db, "DELETE FROM sessions WHERE user_id = ? AND id <> ?");
    bindText(st, 1, userId);
    bindText(st, 2, exceptSessionId);
    st.exec();
}

void DevBackendStore::replaceAppConfig(const QList<QPair<QString, QString>> &rows)
{
    // Clearing and refilling are one step: if a key occurs twice in the rows, the primary key
    // throws and the earlier contents come back.
    SQLite::Transaction transaction(m_db);
    m_db.exec("DELETE FROM app_config");
    for (const auto &[key, value] : rows) {
        SQLite::Statement st(m_db, "INSERT INTO app_config (key, value) VALUES (?, ?)");
        bindText(st, 1, key);
        bindText(st, 2, value);
        st.exec();
    }
    transaction.commit();
}

QList<QPair<QString, QString>> DevBackendStore::appConfig()
{
    QList<QPair<QString, QString>> rows;
    SQLite::Statement st(m_db, "SELECT key, value FROM app_config ORDER BY key");
    while (st.executeStep())
        rows.append({textAt(st, 0), textAt(st, 1)});
    return rows;
}

} // namespace warmika::devbackend
