#pragma once

#include <QLineEdit>

class QAction;

namespace warmika {

// A password entry, hidden by default, with an eye button at its end that
// shows or hides what was typed.
class PasswordField : public QLineEdit
{
    Q_OBJECT

public:
    explicit PasswordField(QWidget *parent = nullptr);

    bool isRevealed() const { return echoMode() == QLineEdit::Normal; }
    void setRevealed(bool revealed);

private:
    QAction *m_toggle = nullptr;
};

} // namespace warmika
