#pragma once

#include <QWidget>

namespace warmika {

// "Pintasan Keyboard": the counter's six keys and what they do.
class KeyboardHelpDialog : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardHelpDialog(QWidget *parent = nullptr);

    // The keys listed, top to bottom, with their texts.
    static QList<std::pair<QString, QString>> shortcuts();
};

} // namespace warmika
