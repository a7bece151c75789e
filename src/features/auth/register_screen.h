#pragma once

#include "ui/key_hub.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace warmika {

class AppContext;
class Navigator;
class PasswordField;
class PrimaryButton;

// A new owner account. Success only means the service mailed its confirmation
// link: nothing is stored here and nobody is signed in.
class RegisterScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinimumPasswordLength = 6;

    RegisterScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    QWidget *backBar();
    void addFields(QVBoxLayout *layout);
    void followFields();
    bool canSubmit() const;
    void refresh();
    void setBusy(bool busy);
    void onDaftar();
    void showCheckEmail();

    AppContext &m_context;
    Navigator &m_navigator;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    PasswordField *m_password = nullptr;
    PasswordField *m_repeat = nullptr;
    QLabel *m_passwordError = nullptr;
    QLabel *m_repeatError = nullptr;
    PrimaryButton *m_submit = nullptr;
    bool m_busy = false;
    KeyHub::Registration m_escape;
};

} // namespace warmika
