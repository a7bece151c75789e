#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace warmika {

class AppContext;
class Navigator;

// The owner PIN block of the store settings ("Keamanan"): whether an owner PIN
// is set, with "Buat PIN", or "Ganti PIN" and "Hapus PIN". Its buttons act at
// once; they are not part of the settings form's save.
class OwnerPinSection : public QFrame
{
    Q_OBJECT

public:
    OwnerPinSection(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    // What the buttons do.
    void changePin();
    void clearPin();

private:
    QWidget *makeContent();
    void refresh();

    AppContext &m_context;
    Navigator &m_navigator;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_chip = nullptr;
    QLabel *m_explanation = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_clear = nullptr;
};

} // namespace warmika
