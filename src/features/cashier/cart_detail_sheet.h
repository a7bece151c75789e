#pragma once

#include <QFuture>
#include <QWidget>

#include <functional>

namespace warmika {

class AppContext;
class CartContent;
class Navigator;

// The cart on a narrow window: a sheet three quarters of the window high.
// Holding closes it; after a sale it is closed too and `afterSale` runs.
class CartDetailSheet : public QWidget
{
    Q_OBJECT

public:
    CartDetailSheet(AppContext &context, Navigator &navigator, std::function<void()> afterSale,
                    QWidget *parent = nullptr);

    static QFuture<void> show(AppContext &context, Navigator &navigator,
                              std::function<void()> afterSale);

private:
    CartContent *m_content = nullptr;
};

} // namespace warmika
