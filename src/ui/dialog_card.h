#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace warmika {

// The usual layout of a dialog: a title (with an optional icon), a body and a
// row of buttons at the bottom right. Show it with Navigator::showDialog.
//
//     auto *card = new DialogCard(u"Tambah kategori baru"_s);
//     auto *name = new QLineEdit;
//     card->body()->addWidget(name);
//     auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
//     auto *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
//     connect(cancel, &QPushButton::clicked, card, [card] { Navigator::of(card)->pop(card); });
//     connect(save, &QPushButton::clicked, card, [card, name] {
//         Navigator::of(card)->finish(card, name->text().trimmed());
//     });
//     name->setFocus();
//     guarded::then(navigator.showDialog<QString>(card), this, ...);
class DialogCard : public QWidget
{
    Q_OBJECT

public:
    enum class Role {
        Cancel,      // a text button ("Batal")
        Action,      // a filled button, the dialog's default for Enter
        Destructive, // a red filled button
        Text,        // another text button
    };

    explicit DialogCard(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setTitleIcon(const QString &iconName);

    QVBoxLayout *body() const { return m_body; }
    QLabel *addText(const QString &text);
    QPushButton *addButton(const QString &label, Role role);

private:
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace warmika
