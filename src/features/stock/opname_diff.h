#pragma once

#include "data/db/live_query.h"
#include "features/stock/stock_picker_selection.h"

#include <QLabel>

#include <memory>
#include <optional>

namespace warmika {

class AppContext;

// The stock take's comparison line: "Stok tercatat: 10", and once a count is
// typed " · Selisih: +2", "-3" or "Sesuai". The recorded figure is live, so a
// sale at the counter moves it while the screen is open. Hidden while nothing
// is chosen.
class OpnameDiff : public QLabel
{
    Q_OBJECT

public:
    explicit OpnameDiff(AppContext &context, QWidget *parent = nullptr);
    ~OpnameDiff() override;

    void setSelection(const std::optional<StockPickerSelection> &selection);
    // The counted number, or nothing while the field holds no acceptable count.
    void setCounted(std::optional<qint64> counted);

private:
    void showLine();

    AppContext &m_context;
    std::unique_ptr<LiveQuery<qint64>> m_recorded;
    std::optional<qint64> m_counted;
};

} // namespace warmika
