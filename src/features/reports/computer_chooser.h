#pragma once

#include "data/db/tables/sync_devices_table.h"
#include "ui/drop_down_box.h"

#include <QHash>
#include <QList>

#include <functional>

namespace warmika {

class AppContext;

// "Semua komputer" or one computer of the shop: where the sales a report or
// the history shows were made. The choice is the one the reports and the
// history share (the registry's reportDevice). The shop's computers are read
// once, when it is made; it shows only once the shop has more than one.
class ComputerChooser : public DropDownBox
{
    Q_OBJECT

public:
    explicit ComputerChooser(AppContext &context, QWidget *parent = nullptr);
    // One for a report screen: the screen reloads when the choice changes.
    static ComputerChooser *forReports(AppContext &context, QWidget *screen,
                                       std::function<void()> reload);

    // The names of the shop's computers by device id, once read.
    const QHash<QString, QString> &names() const { return m_names; }
    // The shop has more than one computer: their names are worth showing.
    bool isShared() const { return m_names.size() > 1; }
    // "Ringkasan Penjualan — Kasir 1" for one computer's figures, the title
    // alone for every computer's.
    QString titled(const QString &title) const;

Q_SIGNALS:
    // The shop's computers have been read (names() is filled).
    void listed();

private:
    void show(const QList<SyncDevice> &devices);

    AppContext &m_context;
    QHash<QString, QString> m_names;
    bool m_filling = false;
};

} // namespace warmika
