// The kit's list page (loading, failed, empty, the list) and its busy save.
#include "ui/app_theme.h"
#include "ui/busy_save.h"
#include "ui/list_page.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace warmika;

// Has to stand at global scope with the full name, because it specialises a Qt template; the data
// table below carries State as a column type.
Q_DECLARE_METATYPE(warmika::ListPage::State)

namespace {

// What a live query tells its page.
struct QueryState
{
    // follow() takes this plain struct, which is related to no query class, so it works by the
    // shape of the type: the three accessor names below are the contract, the fields are free.
    bool failed = false;
    bool loading = false;
    QString error;

    bool hasError() const { return failed; }
    QString errorText() const { return error; }
    bool isLoading() const { return loading; }
};

// The one part of the page on show.
QWidget *shownPart(const ListPage &page, QWidget *list)
{
    // isVisibleTo() asks whether a part would show if the page did, so the tests need not open a
    // window. Two parts on show at once, or none, give null, which matches no expected part and
    // fails the comparison.
    QList<QWidget *> shown;
    for (QWidget *part : {page.busyIndicator(), static_cast<QWidget *>(page.message()), list}) {
        if (part->isVisibleTo(&page))
            shown << part;
    }
    return shown.size() == 1 ? shown.constFirst() : nullptr;
}

} // namespace

// Most tests here work on a page that is never shown. The overlay test opens a real window because
// it checks focus and viewport geometry, and the save tests drive a QPromise by hand to decide
// when the write ends.
class TestListPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void followsTheQuery_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("rows");
        QTest::addColumn<ListPage::State>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("first read") << false << true << 0 << ListPage::State::Loading << QString();
        QTest::newRow("failed") << true << false << 0 << ListPage::State::Failed
                                << u"Gagal memuat produk: disk penuh"_s;
        // A failure after a value: the old rows are not shown as if current.
        QTest::newRow("failed with rows") << true << false << 3 << ListPage::State::Failed
                                          << u"Gagal memuat produk: disk penuh"_s;
        QTest::newRow("empty") << false << false << 0 << ListPage::State::Empty
                               << u"Belum ada produk."_s;
        // An empty text means the row makes no claim about the message, as the label is not on
        // show in that state.
        QTest::newRow("rows") << false << false << 2 << ListPage::State::List << QString();
    }

    void followsTheQuery()
    {
        QFETCH(bool, failed);
        QFETCH(bool, loading);
        QFETCH(int, rows);
        QFETCH(ListPage::State, state);
        QFETCH(QString, text);
        auto *list = new QListWidget;
        ListPage page(u"products"_s, list);
        page.setFailedWhat(u"produk"_s);
        page.setEmptyText(u"Belum ada produk."_s);
        // The error text is handed over in every row, also where failed is false, so the "empty"
        // and "rows" cases show that the text alone does not make a failure.
        page.follow(QueryState{failed, loading, u"disk penuh"_s}, rows);

        QCOMPARE(page.state(), state);
        // Failed and Empty share the message label, so it is the default; the other two states
        // have a part of their own.
        QWidget *expected = page.message();
        if (state == ListPage::State::Loading)
            expected = page.busyIndicator();
        else if (state == ListPage::State::List)
            expected = list;
        QCOMPARE(shownPart(page, list), expected);
        if (!text.isEmpty())
            QCOMPARE(page.message()->text(), text);
        QCOMPARE(page.objectName(), u"productsPage"_s);
        QCOMPARE(page.message()->objectName(), u"productsMessage"_s);
        QVERIFY(page.findChild<QWidget *>(u"productsLoading"_s));
    }

    void failureWithoutWhatAndTextsOfItsOwn()
    {
        auto *list = new QListWidget;
        ListPage page(u"card"_s, list);
        // No setFailedWhat() before this: the noun and its space drop out, giving "Gagal memuat:
        // rusak" where the table above expects "Gagal memuat produk: ...".
        page.showFailed(u"rusak"_s);
        QCOMPARE(page.message()->text(), u"Gagal memuat: rusak"_s);
        // Called straight after a failure, so the state has to move from Failed to Empty along
        // with the text.
        page.showText(u"Pilih produk untuk melihat kartu stok."_s);
        QCOMPARE(page.state(), ListPage::State::Empty);
        QCOMPARE(shownPart(page, list), page.message());
        QCOMPARE(page.message()->text(), u"Pilih produk untuk melihat kartu stok."_s);
    }

    // An empty page of the screen's own takes the text's place for an empty
    // list only; a failure still reads as a failure.
    void emptyPageStandsForTheEmptyList()
    {
        auto *list = new QListWidget;
        ListPage page(u"cashiers"_s, list);
        auto *empty = new QLabel(u"Belum ada profil kasir."_s);
        page.setEmptyPage(empty);
        page.showEmpty();
        QVERIFY(empty->isVisibleTo(&page));
        QVERIFY(!page.message()->isVisibleTo(&page));
        QVERIFY(!list->isVisibleTo(&page));
        page.showFailed(u"rusak"_s);
        QVERIFY(!empty->isVisibleTo(&page));
        QVERIFY(page.message()->isVisibleTo(&page));
        // A text given by hand goes to the message label even though an empty page is set; only
        // showEmpty() brings that page up.
        page.showText(u"Sesuatu"_s);
        QVERIFY(!empty->isVisibleTo(&page));
        QVERIFY(page.message()->isVisibleTo(&page));
    }

    // Only the part on show takes room: a short text does not keep the
    // height of a tall list.
    void onlyThePartOnShowTakesRoom()
    {
        auto *list = new QWidget;
        list->setFixedHeight(400);
        ListPage page(u"rows"_s, list);
        // The floor of 72 keeps the label's hint away from zero, while the limit of 100 below
        // stays far under the list's 400. A plain QStackedLayout would fail here, since it reports
        // the largest of its pages.
        page.message()->setMinimumHeight(72);
        page.showList();
        QCOMPARE(page.sizeHint().height(), 400);
        page.showText(u"Kosong"_s);
        QVERIFY(page.sizeHint().height() < 100);
    }

    // Laid over a view that keeps the keyboard: nothing of the page is in the
    // way while the list shows, the parts follow the viewport's size, and the
    // view keeps the focus while it has nothing to show.
    void overAViewThatStays()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *view = new QListWidget(&window);
        column->addWidget(view);
        ListPage *page = ListPage::over(u"grid"_s, view, 24);
        window.resize(600, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->setFocus();

        page->showText(u"Produk tidak ditemukan."_s);
        QTRY_COMPARE(page->geometry(), view->viewport()->rect());
        const QSize area = view->viewport()->size();
        // The 24 given to over() is kept free on both sides, hence the width less 48. The message
        // spans the top two thirds, so its middle lies at one third of the height, where the busy
        // indicator starts: in an area 600 high, the message ends at 400 and the indicator begins
        // at 200.
        QCOMPARE(page->message()->geometry(),
                 QRect(24, 0, area.width() - 48, area.height() * 2 / 3));
        QVERIFY(page->isVisible());
        QCOMPARE(QApplication::focusWidget(), view);

        page->showLoading();
        QCOMPARE(page->busyIndicator()->y(), area.height() / 3);
        window.resize(500, 500);
        // The viewport gets its new size through the event loop, so wait for the page to match it
        // before reading the indicator's place.
        QTRY_COMPARE(page->geometry(), view->viewport()->rect());
        QCOMPARE(page->busyIndicator()->y(), view->viewport()->height() / 3);

        page->showList();
        // The whole page hides, not just its parts; left visible it would lie over the rows and
        // take their clicks.
        QVERIFY(!page->isVisible());
        QCOMPARE(QApplication::focusWidget(), view);
    }

    void busySaveHoldsTheButtonWhileItRuns()
    {
        QWidget screen;
        auto *save = new PrimaryButton(
            u"Simpan"_s, [] {}, &screen);
        auto *busy = new BusySave(save, &screen);
        // The spy must exist before run(), which announces the change at once: the checks below
        // read the first signal without spinning the event loop.
        QSignalSpy changes(busy, &BusySave::savingChanged);
        QPromise<int> write;
        write.start();
        int saved = 0;
        // QFAIL inside a callback records the failure but returns from the lambda only, so the
        // test function itself runs on.
        busy->run(
            write.future(), [&saved](int value) { saved = value; },
            [](const QString &) { QFAIL("no failure expected"); });

        QVERIFY(busy->isSaving());
        QCOMPARE(save->label(), u"Menyimpan…"_s);
        QVERIFY(!save->isEnabled());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), true);

        write.addResult(7);
        write.finish();
        // The result arrives through the event loop, so wait for the callback's value first. By
        // then the button must have its label back and the second signal must be out.
        QTRY_COMPARE(saved, 7);
        QVERIFY(!busy->isSaving());
        QCOMPARE(save->label(), u"Simpan"_s);
        QVERIFY(save->isEnabled());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(1).at(0).toBool(), false);
    }

    void failedSaveGivesTheButtonBack()
    {
        QWidget screen;
        // A plain QPushButton this time, read through text() and not label(): BusySave serves both
        // kinds. The void promise goes with a success callback that takes no argument.
        auto *save = new QPushButton(u"Simpan Pengaturan"_s, &screen);
        auto *busy = new BusySave(save, &screen);
        QPromise<void> write;
        write.start();
        QString failure;
        busy->run(
            write.future(), [] { QFAIL("no success expected"); },
            [&failure](const QString &error) { failure = error; });
        QCOMPARE(save->text(), u"Menyimpan…"_s);

        // The exception has to be stored before finish(). Its what() text is what the failure
        // callback receives, as a QString.
        write.setException(std::make_exception_ptr(std::runtime_error("disk penuh")));
        write.finish();
        QTRY_COMPARE(failure, u"disk penuh"_s);
        QCOMPARE(save->text(), u"Simpan Pengaturan"_s);
        QVERIFY(save->isEnabled());
        QVERIFY(!busy->isSaving());
    }

    // A screen closed while its save runs: what would follow the save is
    // dropped with it.
    void saveOfAClosedScreenIsDropped()
    {
        auto *screen = new QWidget;
        auto *save = new QPushButton(u"Simpan"_s, screen);
        auto *busy = new BusySave(save, screen);
        QPromise<int> write;
        write.start();
        bool ran = false;
        busy->run(
            write.future(), [&ran](int) { ran = true; }, [&ran](const QString &) { ran = true; });
        // Taken before the delete, so that it turns null when the screen destroys its child.
        QPointer<BusySave> gone(busy);
        delete screen;
        QVERIFY(gone.isNull());
        // The write ends after its screen is gone. Either callback would set the flag, so a late
        // success and a late failure are both caught.
        write.addResult(1);
        write.finish();
        // The continuation would have been queued to the GUI thread: drain it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

// Creates the QApplication that initTestCase() themes. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestListPage)
#include "tst_list_page.moc"
