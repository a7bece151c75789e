#pragma once

#include <QObject>
#include <QString>

namespace warmika {

// What the cloud sign in every title bar shows: an icon, a short text and
// whether the owner should look. The window's navigator holds one; the
// program's wiring keeps it up to date, the title bars only show it.
class StatusSign : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QString iconName() const { return m_iconName; }
    QString text() const { return m_text; }
    bool needsAttention() const { return m_attention; }

    void set(const QString &iconName, const QString &text, bool needsAttention);

Q_SIGNALS:
    void changed();

private:
    // Until the wiring says otherwise, the title bar's sign as it always was.
    QString m_iconName = QStringLiteral("cloud_done");
    QString m_text = QStringLiteral("Tersinkron");
    bool m_attention = false;
};

} // namespace warmika
