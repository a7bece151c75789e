#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace warmika {

// The search text and category filter of one product list (the catalog screen
// and the counter each have their own). Kept for the whole run.
class ProductFilterNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ProductFilterNotifier(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Exactly as typed: not trimmed.
    QString searchQuery() const { return m_searchQuery; }
    // The search to run: nothing while the text is empty.
    std::optional<QString> activeSearch() const;
    std::optional<QString> categoryId() const { return m_categoryId; }

    void setSearchQuery(const QString &text);
    void setCategoryId(const std::optional<QString> &categoryId);

Q_SIGNALS:
    void changed();

private:
    QString m_searchQuery;
    std::optional<QString> m_categoryId;
};

} // namespace warmika
