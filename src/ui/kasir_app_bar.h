#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace warmika {

class StatusSign;

// The title bar of the program's screens: 56 high, navy, white semi-bold title
// and white icons, no shadow. Its first action is always the cloud sign of the
// sharing with the shop's other computers, as the window's navigator holds it
// (StatusSign: "Tersinkron" until the program says otherwise); the screen's
// own actions follow in the order added.
//
//     auto *bar = new KasirAppBar(u"Produk"_s, this);
//     bar->addBackButton();                       // closes this screen
//     bar->addAction(u"add"_s, u"Tambah Produk"_s, [this] { addProduct(); });
class KasirAppBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    explicit KasirAppBar(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

    // An icon button with a tooltip, after the existing actions.
    QToolButton *addAction(const QString &iconName, const QString &toolTip,
                           std::function<void()> onClicked);
    // Any widget (a button with a key badge, say) after the existing actions.
    void addActionWidget(QWidget *widget);
    QList<QWidget *> actionWidgets() const { return m_actions; }

    // A widget before the title (the drawer's menu button).
    void setLeading(QWidget *widget);
    // A back arrow "Kembali" before the title that closes the route holding
    // the bar (Navigator::pop(this)).
    QToolButton *addBackButton();

    // The sign's text beside its cloud (the counter shows it where there is
    // room); otherwise the text is the sign's tooltip only.
    void setStatusTextShown(bool shown);
    QString statusText() const;

    // A white icon button in the bar's style, for custom action widgets.
    static QToolButton *makeIconButton(const QString &iconName, const QString &toolTip,
                                       QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showSign();

    QHBoxLayout *m_row = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_leading = nullptr;
    QList<QWidget *> m_actions;
    QWidget *m_sign = nullptr;
    QLabel *m_signIcon = nullptr;
    QLabel *m_signText = nullptr;
    QPointer<StatusSign> m_signSource;
    bool m_signTextShown = false;
};

} // namespace warmika
