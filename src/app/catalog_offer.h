#pragma once

#include <QObject>
#include <QString>

namespace warmika {

class AppContext;
class Navigator;

// Offers a ready-made catalog file (the demo catalog that scripts/run passes
// with --offer-catalog) through the ordinary import: the first time the
// owner's counter is on top with nothing to sell, the import preview of the
// file opens. Nothing is written unless the owner presses "Impor" there; going
// back leaves the catalog empty, and the offer is not made again in this run.
class CatalogOffer : public QObject
{
    Q_OBJECT

public:
    CatalogOffer(AppContext &context, Navigator &navigator, QString path,
                 QObject *parent = nullptr);

    // The file named after --offer-catalog (or --offer-catalog=FILE), or empty.
    static QString pathFromArguments(const QStringList &arguments);

    bool isSpent() const { return m_spent; }

private:
    void check();
    bool counterForOwnerOnTop() const;

    AppContext &m_context;
    Navigator &m_navigator;
    QString m_path;
    bool m_spent = false;
};

} // namespace warmika
