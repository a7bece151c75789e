#pragma once

#include "data/db/tables/sync_devices_table.h"

#include <QHash>
#include <QList>
#include <QWidget>

namespace warmika {

class AppContext;
class DropDownBox;

// "Semua komputer" or one computer of the shop, for the sales reports and the
// sales history; the choice is shared by them (ReportDeviceFilter). It shows
// only once the shop has more than one computer. Tab reaches it; the arrow
// keys choose.
class ComputerChooser : public QWidget
{
    Q_OBJECT

public:
    explicit ComputerChooser(AppContext &context, QWidget *parent = nullptr);

    DropDownBox *box() const { return m_box; }
    // The names of the shop's computers by device id, once read.
    const QHash<QString, QString> &names() const { return m_names; }

Q_SIGNALS:
    // The shop's computers have been read (names() is filled).
    void listed();

private:
    void show(const QList<SyncDevice> &devices);

    AppContext &m_context;
    DropDownBox *m_box = nullptr;
    QHash<QString, QString> m_names;
};

} // namespace warmika
