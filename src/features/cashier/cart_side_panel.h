#pragma once

#include <QFrame>

#include <functional>

namespace warmika {

class AppContext;
class CartContent;
class Navigator;

// The cart beside the grid on a wide window, 360 wide with a divider on its
// left. After a hold it says "Keranjang ditahan"; after a sale `afterSale`
// puts the focus back into the search box.
class CartSidePanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 360;

    CartSidePanel(AppContext &context, Navigator &navigator, std::function<void()> afterSale,
                  QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CartContent *m_content = nullptr;
};

} // namespace warmika
