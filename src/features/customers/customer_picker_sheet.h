#pragma once

#include "data/db/live_query.h"
#include "data/repositories/customer_repository.h"

#include <QFuture>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ListPage;
class Navigator;

// "Pilih Pelanggan": the live customer list with its search, and a way to add
// a new customer in one step. Gives back the chosen customer; nothing when it
// was closed otherwise.
class CustomerPickerSheet : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kListMaxHeight = 320;

    CustomerPickerSheet(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~CustomerPickerSheet() override;

    static QFuture<std::optional<Customer>> show(AppContext &context, Navigator &navigator);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void addCustomer();
    void moveFocus(int step);

    AppContext &m_context;
    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<CustomerRepository::CustomerList>> m_customers;
    QLineEdit *m_search = nullptr;
    QPushButton *m_add = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    ListPage *m_page = nullptr;
    QList<QPushButton *> m_rows;
};

} // namespace warmika
