#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace warmika {

class KasirAppBar;

// The frame the report screens share: the title bar with its back arrow over a
// scrolling column of at most kMaxWidth, centred, 16 px from the edges.
class ReportPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 760;

    ReportPage(const QString &title, QWidget *parent = nullptr);

    KasirAppBar *appBar() const { return m_appBar; }
    QVBoxLayout *column() const { return m_column; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // A section heading ("Hari Ini", "Nilai Persediaan").
    static QLabel *heading(const QString &text, QWidget *parent);
    // A muted text standing in for a list or a figure: empty, loading, failed.
    static QLabel *stateText(const QString &objectName, QWidget *parent);
    static void styleStateText(QLabel *label);
    // The choosers of a report (whose sales, which computer), left aligned.
    static QHBoxLayout *filterRow(const QList<QWidget *> &choosers);
    // A thin line between rows.
    static QWidget *divider(QWidget *parent);
    // A focusable row that opens something: icon, title, subtitle, chevron.
    static QPushButton *entryRow(const QString &objectName, const QString &iconName,
                                 const QString &title, const QString &subtitle, QWidget *parent);

private:
    KasirAppBar *m_appBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace warmika
