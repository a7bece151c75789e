#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace warmika {

class AppContext;
class CartNotifier;
class Navigator;
class PrimaryButton;

// The cart on a narrow window: how many items and their subtotal (a tap opens
// the cart detail sheet) and "Bayar" (F2).
class CartBottomBar : public QFrame
{
    Q_OBJECT

public:
    CartBottomBar(AppContext &context, Navigator &navigator, std::function<void()> afterSale,
                  QWidget *parent = nullptr);

private:
    QPushButton *makeSummary();
    void showCart();

    AppContext &m_context;
    Navigator &m_navigator;
    CartNotifier &m_cart;
    std::function<void()> m_afterSale;
    QPushButton *m_summary = nullptr;
    QLabel *m_chevron = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_subtotal = nullptr;
    PrimaryButton *m_pay = nullptr;
};

} // namespace warmika
