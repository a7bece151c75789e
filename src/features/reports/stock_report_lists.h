#pragma once

#include "data/repositories/low_stock_entry.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QListView;
class QPushButton;
class QStringListModel;
class QVBoxLayout;

namespace warmika {

class ListPage;

// "Stok Menipis" on the stock report: the first few products at or under the
// threshold, lowest first, with "Lihat Semua" for the whole list.
class LowStockPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr qsizetype kShown = 5;

    explicit LowStockPreview(bool canSeeAll, QWidget *parent = nullptr);

    QPushButton *seeAllButton() const { return m_seeAll; }
    void setEntries(const QList<LowStockEntry> &entries);
    void showFailed(const QString &error);

Q_SIGNALS:
    void seeAllRequested();

private:
    QPushButton *m_seeAll = nullptr;
    ListPage *m_page = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
};

// "Produk Tak Bergerak (30 hari)": the products without a sale in thirty
// days. A shop with a large catalog has thousands: the list draws the rows in
// view only and is as tall as all of them, so the page scrolls them.
class SlowMoversList : public QWidget
{
    Q_OBJECT

public:
    explicit SlowMoversList(QWidget *parent = nullptr);

    void setNames(const QStringList &names);
    void showFailed(const QString &error);

private:
    ListPage *m_page = nullptr;
    QListView *m_list = nullptr;
    QStringListModel *m_model = nullptr;
};

} // namespace warmika
