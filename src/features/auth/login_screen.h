#pragma once

#include <QFuture>
#include <QWidget>

#include <optional>

class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class Navigator;
class PasswordField;
class PrimaryButton;

// The owner's sign-in, shown by the first-screen gate while this computer is
// not set up. A successful sign-in marks it set up and the gate moves on by
// itself; this screen never navigates away on its own.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kEmailHint = QStringLiteral("nama@tokoanda.com");

    LoginScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    void addTitles(QVBoxLayout *layout);
    void addForm(QVBoxLayout *layout);
    QLayout *registerRow();
    bool canSubmit() const;
    void refresh();
    void setBusy(bool busy);
    void onMasuk();
    void onLupaSandi();
    void sendReset(const QString &email);
    QFuture<bool> confirmAccountSwitch();
    QFuture<std::optional<QString>> askEmail();

    AppContext &m_context;
    Navigator &m_navigator;
    QLineEdit *m_email = nullptr;
    PasswordField *m_password = nullptr;
    QPushButton *m_forgot = nullptr;
    QPushButton *m_register = nullptr;
    PrimaryButton *m_submit = nullptr;
    bool m_busy = false;
};

} // namespace warmika
