#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace warmika {

// One shared search text (the customer list and picker share one). Kept for the
// whole run.
class SearchTextNotifier : public QObject
{
    Q_OBJECT

public:
    explicit SearchTextNotifier(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Exactly as typed: not trimmed.
    QString value() const { return m_text; }
    // The search to run: nothing while the text is empty.
    std::optional<QString> activeSearch() const;

    void setText(const QString &text);

Q_SIGNALS:
    void changed(const QString &text);

private:
    QString m_text;
};

} // namespace warmika
