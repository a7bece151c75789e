/*
 * Stores the chosen computer and signals only when the choice differs.
 */
#include "data/providers/report_device_filter.h"

namespace warmika {

void ReportDeviceFilter::setDeviceId(const std::optional<QString> &deviceId)
{
    if (deviceId == m_deviceId)
        return;
    m_deviceId = deviceId;
    Q_EMIT changed();
}

} // namespace warmika
