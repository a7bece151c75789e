#pragma once

#include <QComboBox>

namespace warmika {

// A drop-down in the form's field style with a visible arrow at its end (the
// theme's drop-downs draw none).
class DropDownBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace warmika
