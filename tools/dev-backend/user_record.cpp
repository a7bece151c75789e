/*
 * Builds the JSON user object from one account's stored fields. The single identity inside it is
 * not stored anywhere in the record but derived from the same id, email and times on each call.
 * Times are kept as Unix seconds and written as ISO 8601 text in UTC. passwordHash is left out of
 * the object and has to stay out.
 */
#include "user_record.h"

#include <QDateTime>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

QJsonValue isoTime(const std::optional<qint64> &seconds)
{
    // Undefined stands for "no value"; createdAt and updatedAt are plain numbers and so become
    // text even at 0, as "1970-01-01T00:00:00Z".
    if (!seconds)
        return QJsonValue(QJsonValue::Undefined);
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC).toString(Qt::ISODate);
}

void insertTime(QJsonObject &object, const QString &key, const std::optional<qint64> &seconds)
{
    // An unset time leaves its key out of the object altogether instead of writing null.
    if (seconds)
        object.insert(key, isoTime(seconds));
}

} // namespace

QJsonObject UserRecord::toJson() const
{
    QJsonObject identityData{
        {u"email"_s, email}, {u"sub"_s, id}, {u"email_verified"_s, isConfirmed()}};
    // All three ids are the account's own, as each account has exactly one email identity.
    QJsonObject identity{{u"identity_id"_s, id},
                         {u"id"_s, id},
                         {u"user_id"_s, id},
                         {u"identity_data"_s, identityData},
                         {u"provider"_s, u"email"_s},
                         {u"email"_s, email},
                         {u"created_at"_s, isoTime(createdAt)},
                         {u"updated_at"_s, isoTime(updatedAt)}};
    QJsonObject user{
        {u"id"_s, id},
        {u"aud"_s, u"authenticated"_s},
        {u"role"_s, u"authenticated"_s},
        {u"email"_s, email},
        {u"phone"_s, u""_s},
        {u"app_metadata"_s,
         QJsonObject{{u"provider"_s, u"email"_s}, {u"providers"_s, QJsonArray{u"email"_s}}}},
        {u"user_metadata"_s, userMetadata},
        {u"identities"_s, QJsonArray{identity}},
        {u"created_at"_s, isoTime(createdAt)},
        {u"updated_at"_s, isoTime(updatedAt)},
        {u"is_anonymous"_s, false},
    };
    insertTime(user, u"email_confirmed_at"_s, emailConfirmedAt);
    // Both confirmation keys carry the same time, so they appear or are missing together.
    insertTime(user, u"confirmed_at"_s, emailConfirmedAt);
    insertTime(user, u"confirmation_sent_at"_s, confirmationSentAt);
    insertTime(user, u"recovery_sent_at"_s, recoverySentAt);
    insertTime(user, u"last_sign_in_at"_s, lastSignInAt);
    return user;
}

} // namespace warmika::devbackend
