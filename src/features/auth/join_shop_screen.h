#pragma once

#include "ui/key_hub.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace warmika {

class SecondaryButton;
class SyncStatus;

// Shown before the counter opens on a computer joining a shop that has data:
// the shop's products, stock, customers and sales arrive, with how far that
// has come. When the server cannot be reached meanwhile, it says so and offers
// to open the counter without waiting (Enter); the data keeps arriving then.
class JoinShopScreen : public QWidget
{
    Q_OBJECT

public:
    JoinShopScreen(SyncStatus &status, KeyHub &keys, std::function<void()> openWithoutWaiting,
                   QWidget *parent = nullptr);

private:
    QWidget *buildColumn();
    void showState();

    SyncStatus &m_status;
    std::function<void()> m_openWithoutWaiting;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_problem = nullptr;
    SecondaryButton *m_skip = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
