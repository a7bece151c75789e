#pragma once

#include "data/db/live_query.h"
#include "data/repositories/customer_repository.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ChoiceChips;
class FloatingAddButton;
class ListPage;
class Navigator;
class ReceivablesBanner;
class RowListView;

// "Pelanggan": the owner's live, searchable customer list with each one's
// points. The "Berutang" filter shows instead only the customers who owe the
// shop, largest debt first, under the shop's total receivables. A row opens
// the customer's page; the add button adds a customer. The search text is the
// one the customer picker shares; it starts empty, as the field does.
class CustomerListScreen : public QWidget
{
    Q_OBJECT

public:
    // The id of the "Berutang" chip.
    static inline const QString kDebtFilter = QStringLiteral("debt");

    CustomerListScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~CustomerListScreen() override;

    bool isDebtFilterOn() const { return m_debtOnly; }
    void setDebtFilter(bool on);

    void openCustomer(const QString &customerId);
    void addCustomer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addFilters(QVBoxLayout *column);
    ListPage *listPage();
    void watch();
    void showCustomers();
    void showReceivables();

    AppContext &m_context;
    Navigator &m_navigator;
    bool m_debtOnly = false;
    QLineEdit *m_search = nullptr;
    ChoiceChips *m_chips = nullptr;
    ReceivablesBanner *m_summary = nullptr;
    ListPage *m_page = nullptr;
    RowListView *m_list = nullptr;
    FloatingAddButton *m_add = nullptr;
    std::unique_ptr<LiveQuery<CustomerRepository::CustomerList>> m_customers;
    std::unique_ptr<LiveQuery<Receivables>> m_receivables;
    KeyHub::Registration m_keys;
};

} // namespace warmika
