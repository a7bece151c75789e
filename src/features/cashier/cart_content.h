#pragma once

#include "data/providers/cart_item.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace warmika {

class AppContext;
class CartLineRow;
class CartNotifier;
class Navigator;
class PrimaryButton;
class SecondaryButton;
class SummaryRow;

// "Keranjang": the lines with their steppers, the subtotal and total, and the
// "Tahan" (F9) and "Bayar" (F2) buttons. The side panel and the detail sheet
// show the same content and differ only in what follows a hold or a sale.
class CartContent : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> afterHold;
        std::function<void()> afterSale;
    };

    CartContent(AppContext &context, Navigator &navigator, Actions actions,
                QWidget *parent = nullptr);

private:
    QScrollArea *makeLines();
    QHBoxLayout *makeButtons();
    void showCart();
    void hold();
    void pay();

    AppContext &m_context;
    Navigator &m_navigator;
    CartNotifier &m_cart;
    Actions m_actions;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QHash<QString, CartLineRow *> m_rows;
    QLabel *m_empty = nullptr;
    SummaryRow *m_subtotal = nullptr;
    SummaryRow *m_total = nullptr;
    SecondaryButton *m_hold = nullptr;
    PrimaryButton *m_pay = nullptr;
};

} // namespace warmika
