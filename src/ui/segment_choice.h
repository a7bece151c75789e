#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

namespace warmika {

// A row of segments of which one is chosen (the theme's "segment" look), the
// first at the start. Tab reaches the chosen one; Left and Right choose the
// one beside it.
//
//     auto *how = new SegmentChoice({{u"byTotal"_s, u"payments"_s, u"Jumlah"_s},
//                                    {u"byCount"_s, u"calculate"_s, u"Hitung uang"_s}});
//     connect(how, &SegmentChoice::changed, this, [this](int index) { ... });
class SegmentChoice : public QWidget
{
    Q_OBJECT

public:
    struct Segment
    {
        QString objectName;
        QString iconName; // empty: none
        QString label;
    };

    explicit SegmentChoice(const QList<Segment> &segments, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    QPushButton *button(int index) const { return m_buttons.value(index); }

Q_SIGNALS:
    void changed(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPushButton *> m_buttons;
    int m_index = 0;
};

} // namespace warmika
