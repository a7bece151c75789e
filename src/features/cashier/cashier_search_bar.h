#pragma once

#include <QWidget>

class QAction;
class QLineEdit;

namespace warmika {

class ProductFilterNotifier;

// "Cari atau scan barang… (F3)": every change becomes the counter's search text
// as typed; Enter asks for the exact-code lookup. A barcode scanner is a
// keyboard that types the code and Enter, so scanning needs nothing more.
class CashierSearchBar : public QWidget
{
    Q_OBJECT

public:
    explicit CashierSearchBar(ProductFilterNotifier &filter, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    // Empties the box and the shared search text.
    void clear();
    void focusField();

Q_SIGNALS:
    // Enter, with the text as it stands.
    void submitted(const QString &text);
    // The barcode button: the screen shows its hint.
    void scanRequested();
    // Down: on to the grid of what the text matches.
    void downPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProductFilterNotifier &m_filter;
    QLineEdit *m_field = nullptr;
    QAction *m_scan = nullptr;
};

} // namespace warmika
