#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace warmika {

// Which of the shop's computers the sales reports and the sales history show:
// one (its device id) or all (none). Starts at all and keeps the owner's choice
// until the program ends.
class ReportDeviceFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QString> &deviceId() const { return m_deviceId; }
    void setDeviceId(const std::optional<QString> &deviceId);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_deviceId;
};

} // namespace warmika
