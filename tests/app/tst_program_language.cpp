// Qt's own texts in Indonesian: the program's translation, compiled in and
// loaded at start-up, as the real dialogs and menus show it.
#include "app/program_language.h"
#include "ui/app_theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// Returns the entries in menu order. Qt puts a shortcut after a tab, so "&Salin\tCtrl+C" is cut to
// "&Salin"; the mnemonic's ampersand stays and has to be in the expected text.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0); // without the shortcut
    }
    return texts;
}

// Searches the whole tree below the root and takes hidden widgets and subclasses of T too. A hit
// says that the text exists, not that it can be seen.
template <typename T>
QStringList textsOf(const QWidget *root)
{
    QStringList texts;
    for (T *widget : root->findChildren<T *>())
        texts << widget->text();
    return texts;
}

} // namespace

class TestProgramLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Widgets look up texts as they are built, so the translation has
    // to be installed first; if that check fails, Qt Test skips the tests.
    void initTestCase()
    {
        AppTheme::applyLight(*qApp);
        QVERIFY(ProgramLanguage::install(*qApp));
    }

    // Qt looks a text up by context and source together. "&Copy" is listed under two contexts
    // because each has its own entry.
    void qtTextsAreIndonesian_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file dialog") << u"QFileDialog"_s << u"Look in:"_s << u"Lihat di:"_s;
        QTest::newRow("save") << u"QFileDialog"_s << u"&Save"_s << u"&Simpan"_s;
        QTest::newRow("cancel button") << u"QPlatformTheme"_s << u"Cancel"_s << u"Batal"_s;
        QTest::newRow("print") << u"QPrintDialog"_s << u"&Print"_s << u"&Cetak"_s;
        QTest::newRow("print options") << u"QPrintDialog"_s << u"&Options >>"_s << u"&Opsi >>"_s;
        QTest::newRow("copy") << u"QLineEdit"_s << u"&Copy"_s << u"&Salin"_s;
        QTest::newRow("text copy") << u"QWidgetTextControl"_s << u"&Copy"_s << u"&Salin"_s;
        QTest::newRow("spin box") << u"QAbstractSpinBox"_s << u"&Step up"_s << u"&Naikkan"_s;
        QTest::newRow("details") << u"QMessageBox"_s << u"Show Details..."_s
                                 << u"Tampilkan Rincian..."_s;
    }

    void qtTextsAreIndonesian()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        // translate() gives back the source when it finds no entry, so a missing one fails as
        // "Cancel" against "Batal", not as an empty text.
        QCOMPARE(
            QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
            shown);
    }

    // A field's context menu, as a right click or the menu key opens it.
    void fieldMenu()
    {
        QLineEdit field(u"Kopi"_s);
        // The caller owns this menu. Declared after the field, it is destroyed first, so the field
        // does not delete it again as its child.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        const QStringList texts = actionTexts(menu.get());
        for (const QString &text : {u"&Batalkan"_s, u"&Ulangi"_s, u"Po&tong"_s, u"&Salin"_s,
                                    u"&Tempel"_s, u"Hapus"_s, u"Pilih Semua"_s})
            QVERIFY2(texts.contains(text), qPrintable(texts.join(u" | "_s)));
    }

    // The file dialog as the save and open pickers show it.
    void fileDialog()
    {
        QFileDialog dialog(nullptr, u"Simpan Salinan"_s);
        // Only Qt's own dialog is made of widgets that textsOf() can find, so this is set before
        // the dialog is shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList labels = textsOf<QLabel>(&dialog);
        QVERIFY2(labels.contains(u"Lihat di:"_s), qPrintable(labels.join(u" | "_s)));
        QVERIFY(labels.contains(u"&Nama berkas:"_s));
        const QStringList buttons = textsOf<QPushButton>(&dialog);
        QVERIFY2(buttons.contains(u"&Simpan"_s), qPrintable(buttons.join(u" | "_s)));
        QVERIFY(buttons.contains(u"Batal"_s));
        QVERIFY(!buttons.contains(u"Cancel"_s));
    }

    void messageBoxButtons()
    {
        // button() returns null for a button the box lacks, so the three read below are asked for
        // here.
        QMessageBox box(QMessageBox::Question, u"Keluar?"_s, u"Tutup program?"_s,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), u"Batal"_s);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Ya"_s);
        QCOMPARE(box.button(QMessageBox::No)->text(), u"&Tidak"_s);
    }

    void printDialog()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList buttons = textsOf<QPushButton>(&dialog);
        QVERIFY2(buttons.contains(u"&Cetak"_s) || buttons.contains(u"Cetak"_s),
                 qPrintable(buttons.join(u" | "_s)));
        QVERIFY(buttons.contains(u"&Opsi >>"_s));
        QVERIFY(buttons.contains(u"Batal"_s));
        dialog.reject();
    }

    // The calendar takes its months and days from id_ID.
    void calendarMonths()
    {
        QCalendarWidget calendar;
        // A fixed day in August keeps the month button from following today's date. "Agustus" also
        // differs from the English name, which "April" would not.
        calendar.setSelectedDate(QDate(2024, 8, 5));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        const QStringList buttons = textsOf<QToolButton>(&calendar);
        QVERIFY2(buttons.contains(u"Agustus"_s), qPrintable(buttons.join(u" | "_s)));
    }
};

QTEST_MAIN(TestProgramLanguage)
#include "tst_program_language.moc"
