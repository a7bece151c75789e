#pragma once

#include "data/repositories/sale_repository.h"
#include "ui/key_hub.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;

namespace warmika {

class AppContext;
class KasirAppBar;
class ListPage;
class ComputerChooser;
class PersonChooser;
class Navigator;
class SalesHistoryModel;

// "Riwayat Penjualan": every sale, newest first, as cards (method, invoice,
// time, who served, total). The newest 100 come first; scrolling to the end
// brings the next 100, as far back as the shop goes. The field above finds
// sales by their invoice number, the drop-down beside it one person's. Enter or a click reopens a
// sale's receipt exactly as it was sold, for printing or sharing again. Down goes from the field
// into the list, Up from its first card back; Esc goes back.
class SalesHistoryScreen : public QWidget
{
    Q_OBJECT

public:
    // The delay after the last keystroke before a search runs (Enter runs it
    // at once).
    static constexpr int kSearchDelayMs = 250;

    SalesHistoryScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~SalesHistoryScreen() override;

    const QList<Transaction> &sales() const;
    bool isLoadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_next.has_value(); }
    bool isReopening() const { return m_reopening; }

    // Reads the list again from the newest sale.
    void reload();
    // The next page, when there is one and none is on its way.
    void loadMore();
    void reopen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KasirAppBar *makeAppBar();
    QProgressBar *makeMoreLoading(QWidget *body);
    QHBoxLayout *makeFilters(QWidget *body);
    void followSearch();
    void addStatePage();
    void followList();
    void showState(const QString &text, bool receiptIcon);
    void loadMoreIfAtEnd();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    QLineEdit *m_search = nullptr;
    PersonChooser *m_person = nullptr;
    ComputerChooser *m_computer = nullptr;
    QTimer m_searchDelay;
    ListPage *m_page = nullptr;
    QLabel *m_stateIcon = nullptr;
    QListView *m_list = nullptr;
    QProgressBar *m_moreLoading = nullptr;
    SalesHistoryModel *m_model = nullptr;
    QString m_query;
    std::optional<SaleRepository::SalesPosition> m_next;
    bool m_loadingMore = false;
    bool m_reopening = false;
    int m_generation = 0;
};

} // namespace warmika
