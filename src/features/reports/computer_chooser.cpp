#include "features/reports/computer_chooser.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_device_filter.h"
#include "data/repositories/sync_repository.h"
#include "ui/drop_down_box.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ComputerChooser::ComputerChooser(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"computerChooser"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_box = new DropDownBox(this);
    m_box->setObjectName(u"computerChoice"_s);
    m_box->setAccessibleName(u"Komputer"_s);
    row->addWidget(m_box);
    hide();
    connect(m_box, &DropDownBox::activated, this, [this](int index) {
        const QString id = m_box->itemData(index).toString();
        m_context.reportDevice().setDeviceId(id.isEmpty() ? std::nullopt
                                                          : std::optional<QString>(id));
    });
    guarded::then(m_context.syncRepository().devices(), this,
                  [this](const QList<SyncDevice> &devices) { show(devices); });
}

void ComputerChooser::show(const QList<SyncDevice> &devices)
{
    m_names.clear();
    m_box->clear();
    m_box->addItem(u"Semua komputer"_s, QString());
    for (const SyncDevice &device : devices) {
        m_names.insert(device.id, device.name);
        m_box->addItem(device.name, device.id);
    }
    const std::optional<QString> chosen = m_context.reportDevice().deviceId();
    const int at = chosen ? m_box->findData(*chosen) : 0;
    m_box->setCurrentIndex(qMax(0, at));
    // A chosen computer the shop no longer lists: every computer again.
    if (chosen && at < 0)
        m_context.reportDevice().setDeviceId(std::nullopt);
    setVisible(devices.size() > 1);
    Q_EMIT listed();
}

} // namespace warmika
