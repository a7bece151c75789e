#pragma once

#include <QPushButton>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace warmika {

class KeyBadge;

// The shared body of PrimaryButton and SecondaryButton: an optional icon, the
// label and an optional key badge, centred in one row. The button is enabled
// exactly while it has an action; pressing it runs the action.
class ActionButton : public QPushButton
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    void setAction(Action action);
    bool hasAction() const { return bool(m_action); }

    void setLabel(const QString &label);
    QString label() const;
    // A Material icon name shown before the label; empty removes it.
    void setIconName(const QString &iconName);
    QString iconName() const { return m_iconName; }
    // The key shown after the label ("Enter"); empty removes the badge.
    void setKeyBadge(const QString &keyText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ActionButton(const QString &label, Action action, int height, int fontPx, int iconPx,
                 QWidget *parent);

    // The colour of the text and icon. Derived constructors call
    // refreshContent() once their colours are known.
    virtual QColor foreground() const { return Qt::white; }
    void refreshContent();
    void changeEvent(QEvent *event) override;

private:
    Action m_action;
    QString m_iconName;
    int m_height;
    int m_iconPx;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    KeyBadge *m_badge = nullptr;
};

} // namespace warmika
