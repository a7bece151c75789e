#pragma once

#include "features/update/update_status.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ListPage;
class Navigator;

// "Info Update Sistem": the installed version and whether a newer one is
// published, with a link to download it. The check runs when the screen opens
// and on "Cek ulang"; during a re-check the last result stays on screen.
class UpdateInfoScreen : public QWidget
{
    Q_OBJECT

public:
    UpdateInfoScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    // Starts a check (the refresh button does the same).
    void check();
    // The status on screen, once a check has finished.
    std::optional<UpdateStatus> status() const { return m_status; }
    bool isChecking() const { return m_checking; }

Q_SIGNALS:
    void checked();

private:
    void showStatus(const UpdateStatus &status);
    void showError(const QString &reason);
    void openDownload();

    AppContext &m_context;
    Navigator &m_navigator;
    ListPage *m_page = nullptr;
    QVBoxLayout *m_content = nullptr;
    std::optional<UpdateStatus> m_status;
    bool m_checking = false;
    quint64 m_generation = 0;
    KeyHub::Registration m_escape;
};

} // namespace warmika
