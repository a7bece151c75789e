#pragma once

#include <QString>
#include <QWidget>

class QAbstractScrollArea;
class QLabel;
class QVBoxLayout;

namespace warmika {

// The page of a list read from the file, in one of four states: a busy sign
// while the first read is on its way, "Gagal memuat …: <reason>" when it
// failed, a short text when there is nothing to list, and the list itself.
// One part shows at a time, and only the part on show takes room, so the page
// is as tall as that part.
//
//     m_page = new ListPage(u"lowStock"_s, m_list, this);
//     m_page->setFailedWhat(u"produk"_s);
//     m_page->setEmptyText(u"Tidak ada produk dengan stok menipis."_s);
//     ...
//     m_page->follow(*m_query, m_model.rowCount());
//
// The busy sign is named `name` + "Loading", the text `name` + "Message" and
// the page `name` + "Page".
class ListPage : public QWidget
{
    Q_OBJECT

public:
    enum class State { Loading, Failed, Empty, List };
    // A turning spinner in the middle of the page, a thin running bar, or a
    // small spinner at the start of a row (a short list inside a card).
    enum class Busy { Spinner, Bar, Inline };

    ListPage(const QString &name, QWidget *list, QWidget *parent = nullptr);
    // A page laid over `view`'s viewport instead, for a view that stays in
    // place (and keeps the keyboard) while it has nothing to show: the busy
    // sign a third down, the text in the upper two thirds, `side` pixels in
    // from either edge. In the List state the page hides and the view shows
    // through.
    static ListPage *over(const QString &name, QAbstractScrollArea *view, int side);

    void setBusy(Busy busy, int spinnerSide = 40);
    QWidget *busyIndicator() const { return m_busy; }
    // The label the texts go to, to give it its look (role, margins, height).
    QLabel *message() const { return m_message; }
    // A page of the screen's own that holds the message label, for a text
    // with more around it (an icon above it, its own spacing).
    void setMessagePage(QWidget *page, QLabel *label);
    // Shown for an empty list instead of the text, when there is one.
    void setEmptyPage(QWidget *page);

    // A failure reads "Gagal memuat <what>: <reason>" ("Gagal memuat: …"
    // without a what); a read that is no loading has a lead of its own
    // ("Gagal memeriksa pembaruan").
    void setFailedWhat(const QString &what) { m_failedWhat = what; }
    void setFailureLead(const QString &lead) { m_failureLead = lead; }
    void setEmptyText(const QString &text) { m_emptyText = text; }

    void showLoading();
    void showFailed(const QString &reason);
    // The empty page, or else the empty text.
    void showEmpty();
    // A text of the screen's own in place of the list ("Pilih produk dulu.").
    void showText(const QString &text);
    void showList();
    // The empty text or the list, for a read of `rows` rows that came back.
    void showRows(qsizetype rows);

    // The state of a live query (hasError, errorText, isLoading) that gave
    // `rows` rows.
    template <typename Query>
    void follow(const Query &query, qsizetype rows)
    {
        if (query.hasError())
            showFailed(query.errorText());
        else if (query.isLoading())
            showLoading();
        else
            showRows(rows);
    }

    State state() const { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ListPage(const QString &name, QWidget *list, int side, QWidget *parent);
    QWidget *partFor(State state) const;
    void showPart(State state);
    void place();

    QString m_name;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_busy = nullptr;
    QWidget *m_messagePage = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_emptyPage = nullptr;
    QString m_failedWhat;
    QString m_failureLead;
    QString m_emptyText;
    State m_state = State::Loading;
    bool m_showsEmptyPage = false;
    // Laid over a viewport: the parts are placed by hand, not in the column.
    bool m_over = false;
    int m_side = 0;
};

} // namespace warmika
