#pragma once

#include <QWidget>

namespace warmika {

// "Pintasan Keyboard": the counter's six keys and what they do, the cash
// drawer's key, the keys of returns and voids, then the key of the owner's menu (in owner mode) and
// the keys that work on every screen.
class KeyboardHelpDialog : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardHelpDialog(bool ownerMenu = false, QWidget *parent = nullptr);

    // The counter's keys, top to bottom, with their texts.
    static QList<std::pair<QString, QString>> shortcuts();
    // The cash drawer, opened without a sale (every opening is recorded).
    static QList<std::pair<QString, QString>> drawerShortcuts();
    // Returns and voids, from a sale's receipt in the sales history.
    static QList<std::pair<QString, QString>> returnShortcuts();
    // The owner's drawer, shown while the owner is on duty.
    static QList<std::pair<QString, QString>> ownerShortcuts();
    // Moving about any screen without a mouse.
    static QList<std::pair<QString, QString>> navigationShortcuts();
};

} // namespace warmika
