/*
 * A device filter as a drop-down, kept in step both ways with the shared ReportDeviceFilter: a
 * pick here is written to the filter, and the filter's changed signal moves the selection to
 * match. The rows come later, when the future from the sync repository delivers the computers to
 * show(devices); until then the box is empty and hidden. m_filling marks selection changes made by
 * the code itself, so that they are not written back as a user's pick.
 */
#include "features/reports/computer_chooser.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_device_filter.h"
#include "data/repositories/sync_repository.h"

using namespace Qt::StringLiterals;

namespace warmika {

ComputerChooser::ComputerChooser(AppContext &context, QWidget *parent)
    : DropDownBox(parent)
    , m_context(context)
{
    setObjectName(u"computerChooser"_s);
    setAccessibleName(u"Komputer"_s);
    setMinimumWidth(180);
    hide();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        const QString id = currentData().toString();
        // The "Semua komputer" row carries an empty id, which the filter holds as nullopt.
        m_context.reportDevice().setDeviceId(id.isEmpty() ? std::nullopt
                                                          : std::optional<QString>(id));
    });
    connect(&m_context.reportDevice(), &ReportDeviceFilter::changed, this, [this] {
        const std::optional<QString> &chosen = m_context.reportDevice().deviceId();
        // findData gives -1 for an id without a row; the box then falls back to row 0 while the
        // filter keeps its id.
        const int at = chosen ? findData(*chosen) : 0;
        m_filling = true;
        setCurrentIndex(qMax(0, at));
        m_filling = false;
    });
    guarded::then(m_context.syncRepository().devices(), this,
                  [this](const QList<SyncDevice> &devices) { show(devices); });
}

ComputerChooser *ComputerChooser::forReports(AppContext &context, QWidget *screen,
                                             std::function<void()> reload)
{
    auto *chooser = new ComputerChooser(context, screen);
    // Connected after the constructor's own handler, so the selection has already moved when
    // reload runs and titled() gives the new name.
    connect(&context.reportDevice(), &ReportDeviceFilter::changed, chooser,
            [reload = std::move(reload)] { reload(); });
    return chooser;
}

QString ComputerChooser::titled(const QString &title) const
{
    if (currentIndex() <= 0)
        return title;
    return title + u" — "_s + currentText();
}

void ComputerChooser::show(const QList<SyncDevice> &devices)
{
    // clear() and the first addItem both change the current index. Unguarded, the handler would
    // write nullopt to the filter before the choice is read below.
    m_filling = true;
    m_names.clear();
    clear();
    addItem(u"Semua komputer"_s, QString());
    for (const SyncDevice &device : devices) {
        m_names.insert(device.id, device.name);
        addItem(device.name, device.id);
    }
    const std::optional<QString> chosen = m_context.reportDevice().deviceId();
    const int at = chosen ? findData(*chosen) : 0;
    setCurrentIndex(qMax(0, at));
    m_filling = false;
    // A chosen computer the shop no longer lists: every computer again.
    if (chosen && at < 0)
        m_context.reportDevice().setDeviceId(std::nullopt);
    // In this class the name show means the filling method, hence setVisible.
    setVisible(isShared());
    Q_EMIT listed();
}

} // namespace warmika
