/*
 * Reads a picked CSV file into a preview, shows its counts and unreadable rows, and on request
 * hands the previewed rows to the repository to be written. The constructor builds all widgets
 * first and starts the read last, because the read's callbacks fill labels, list and button. A
 * stack shows one of three pages: spinner, error text or preview. m_preview and m_importing
 * together decide in refreshButton() whether an import can start and whether Back works. A
 * finished import closes the screen; a failed one keeps the preview for another try.
 */
#include "features/products/product_import_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/responsive.h"
#include "data/providers/app_context.h"
#include "data/repositories/product_repository.h"
#include "ui/app_theme.h"
#include "ui/centred_column.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/progress_spinner.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kImportMaxWidth = 760;
// Up to this many problem rows the list is only as tall as its content; from the ninth on it may
// take all the free height.
constexpr int kFewProblems = 8;

QString count(int n)
{
    return indonesianLocale().toString(n);
}

// A card with a large figure over its caption.
QLabel *addFigure(QList<QWidget *> &cards, const QString &objectName, const QString &caption,
                  QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(2);
    auto *figure = new QLabel(u"0"_s, card);
    figure->setObjectName(objectName);
    figure->setProperty("role", u"headline"_s);
    column->addWidget(figure);
    auto *text = new QLabel(caption, card);
    text->setProperty("role", u"muted"_s);
    text->setWordWrap(true);
    column->addWidget(text);
    // The card is queued for placeFigures() to position; the caller keeps just the number label,
    // which showPreview() fills later.
    cards.append(card);
    return figure;
}

} // namespace

ProductImportScreen::ProductImportScreen(AppContext &context, Navigator &navigator,
                                         const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_path(path)
{
    setObjectName(u"productImportScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *appBar = new KasirAppBar(u"Impor Produk"_s, this);
    m_back = appBar->addBackButton();
    outer->addWidget(appBar);

    QVBoxLayout *column = addCentredColumn(*outer, *this,
                                           {.maxWidth = kImportMaxWidth,
                                            .margins = {0, 0, 0, 0},
                                            .spacing = 12,
                                            .around = {16, 16, 16, 16}});
    QWidget *body = column->parentWidget();

    column->addLayout(makeFileRow(body, path));
    column->addWidget(makeStack(body), 1);
    fillPreviewPage();
    // The progress signals are connected before any import can start, so startImport() only has to
    // hand over its future.
    followProgress();

    // Esc goes back, but not while the import runs: the screen says when it
    // is done.
    m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) {
        if (key.key() != Qt::Key_Escape || !m_navigator.isOnTop(this))
            return false;
        // During an import Esc still returns true below, although the screen stays where it is.
        if (!m_importing)
            m_navigator.pop(this);
        return true;
    });

    // The spinner is put up before the read starts, so the result replaces the spinner and not the
    // other way round. No preview exists yet, so refreshButton() leaves the import button without
    // an action.
    m_stack->setCurrentWidget(m_loading);
    refreshButton();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    const auto read =
        guarded::then(m_context.productRepository().previewCatalogImport(path), this,
                      [this](const CatalogImport::Preview &preview) { showPreview(preview); });
    // The failure handler hangs on the future returned by then(), so a file ends up either in
    // showPreview() or here in showUnreadable().
    guarded::onFailed(read, this, [this](const QString &error) { showUnreadable(error); });
}

QHBoxLayout *ProductImportScreen::makeFileRow(QWidget *body, const QString &path)
{
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(12);
    fileRow->addWidget(
        MaterialIcon::label(u"description"_s, 28, AppTheme::color(AppTheme::kPrimary), body), 0,
        Qt::AlignTop);
    auto *fileText = new QVBoxLayout;
    fileText->setSpacing(0);
    auto *fileName = new QLabel(QFileInfo(path).fileName(), body);
    fileName->setObjectName(u"importFileName"_s);
    fileName->setProperty("role", u"title"_s);
    // File names may contain characters such as & or <; as plain text they appear as they are and
    // are not taken for markup. The folder below and the error text are treated the same way.
    fileName->setTextFormat(Qt::PlainText);
    fileText->addWidget(fileName);
    auto *folder = new QLabel(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), body);
    folder->setProperty("role", u"caption"_s);
    folder->setTextFormat(Qt::PlainText);
    folder->setWordWrap(true);
    fileText->addWidget(folder);
    fileRow->addLayout(fileText, 1);
    return fileRow;
}

// Creates the three pages, of which m_page is still empty: fillPreviewPage() puts the layout on it
// and therefore has to run after this.
QStackedWidget *ProductImportScreen::makeStack(QWidget *body)
{
    m_stack = new QStackedWidget(body);
    m_loading = ProgressSpinner::centredPage(u"importLoading"_s, 40, m_stack);
    m_state = new QLabel(m_stack);
    m_state->setObjectName(u"importState"_s);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setProperty("role", u"error"_s);
    m_state->setContentsMargins(24, 0, 24, 0);
    m_page = new QWidget(m_stack);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_state);
    m_stack->addWidget(m_page);
    return m_stack;
}

// Stacks figures, notes, problem list, progress and button on m_page. The read and refreshButton()
// use these widgets without null checks, so the constructor calls this before either.
void ProductImportScreen::fillPreviewPage()
{
    auto *page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(12);
    page->addLayout(makeFigures());
    m_notes = new QLabel(m_page);
    m_notes->setObjectName(u"importNotes"_s);
    m_notes->setProperty("role", u"muted"_s);
    m_notes->setWordWrap(true);
    m_notes->setTextFormat(Qt::PlainText);
    page->addWidget(m_notes);

    addProblems(page);
    m_progressText = new QLabel(m_page);
    m_progressText->setObjectName(u"importProgressText"_s);
    m_progressText->setProperty("role", u"muted"_s);
    m_progressText->hide();
    page->addWidget(m_progressText);
    m_progress = new QProgressBar(m_page);
    m_progress->setObjectName(u"importProgress"_s);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->hide();
    page->addWidget(m_progress);

    m_import = new PrimaryButton(u"Impor"_s, {}, m_page);
    m_import->setObjectName(u"importButton"_s);
    m_import->setIconName(u"file_upload"_s);
    page->addWidget(m_import);
}

QGridLayout *ProductImportScreen::makeFigures()
{
    m_figures = new QGridLayout;
    m_figures->setSpacing(8);
    // The order of these four calls is the order on screen, since each appends its card to
    // m_figureCards and placeFigures() works through that list by index.
    m_added = addFigure(m_figureCards, u"importAdded"_s, u"Produk baru"_s, m_page);
    m_updated = addFigure(m_figureCards, u"importUpdated"_s, u"Diperbarui"_s, m_page);
    m_unchanged = addFigure(m_figureCards, u"importUnchanged"_s, u"Tidak berubah"_s, m_page);
    m_unreadable = addFigure(m_figureCards, u"importUnreadable"_s, u"Tidak terbaca"_s, m_page);
    placeFigures();
    return m_figures;
}

void ProductImportScreen::addProblems(QVBoxLayout *page)
{
    m_problemsTitle = new QLabel(m_page);
    m_problemsTitle->setObjectName(u"importProblemsTitle"_s);
    m_problemsTitle->setProperty("role", u"title"_s);
    page->addWidget(m_problemsTitle);
    m_problems = new QListView(m_page);
    m_problems->setObjectName(u"importProblems"_s);
    m_problems->setModel(&m_problemModel);
    m_problems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_problems->setWordWrap(true);
    // Long reasons wrap onto several lines, so rows differ in height; with uniform sizes the list
    // would measure one row and use that height for the rest.
    m_problems->setUniformItemSizes(false);
    m_problems->setSelectionMode(QAbstractItemView::NoSelection);
    m_problems->setFrameShape(QFrame::StyledPanel);
    m_problems->setProperty("look", u"problemList"_s);
    // A file that is wrong throughout has a row here for each of its lines:
    // they are laid out a batch at a time, so the window keeps answering.
    m_problems->setLayoutMode(QListView::Batched);
    m_problems->setBatchSize(500);
    page->addWidget(m_problems, 1);
    // The list is hidden when there are no problems and capped when there are few. This stretch
    // then takes the spare height and keeps the import button at the bottom.
    page->addStretch(0);
}

// Connects the watcher once for the life of the screen. A second try after a failure sets a new
// future on the same watcher and needs no new connections.
void ProductImportScreen::followProgress()
{
    connect(&m_progressWatch, &QFutureWatcherBase::progressRangeChanged, this,
            [this](int minimum, int maximum) {
                // A future that has not reported yet says 0 to 0, which a bar
                // would draw as "busy" instead of "nothing done".
                if (maximum > minimum)
                    m_progress->setRange(minimum, maximum);
            });
    connect(&m_progressWatch, &QFutureWatcherBase::progressValueChanged, this,
            &ProductImportScreen::showProgress);
}

ProductImportScreen::~ProductImportScreen()
{
    m_problems->setModel(nullptr); // the model is a member and goes first
}

void ProductImportScreen::pickAndPreview(AppContext &context, Navigator &navigator)
{
    const auto &picker = context.platform().filePicker;
    if (!picker) {
        navigator.showMessage(u"Memilih file tidak tersedia di komputer ini."_s);
        return;
    }
    // The callback is tied to the navigator because the screen does not exist until a path has
    // come back. The context is captured by reference and must still be alive then.
    guarded::then(picker->pickFile(kPickerTitle, kNameFilter), &navigator,
                  [&context, &navigator](const std::optional<QString> &path) {
                      if (path)
                          navigator.push(new ProductImportScreen(context, navigator, *path));
                  });
}

void ProductImportScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFigures();
}

void ProductImportScreen::placeFigures()
{
    // Four in a row from the wide layout on, two by two below it.
    const int perRow = Responsive::isTablet(width()) ? 4 : 2;
    // This only takes the cards out of the grid; they remain children of m_page and are placed
    // again below.
    for (QWidget *card : std::as_const(m_figureCards))
        m_figures->removeWidget(card);
    // Row and column follow from the index: with two per row the third card (i = 2) goes to row 1,
    // column 0; with four per row it goes to row 0, column 2.
    for (int i = 0; i < m_figureCards.size(); ++i) {
        m_figures->addWidget(m_figureCards.at(i), i / perRow, i % perRow);
        // The grid remembers column stretches after its cards have left, so columns 2 and 3 are
        // set back to 0 in the narrow layout, or they would still take width. Using i as the
        // column works because there are as many cards as columns in the wide layout.
        m_figures->setColumnStretch(i, i < perRow ? 1 : 0);
    }
}

bool ProductImportScreen::isLoading() const
{
    // The page on show is itself the state; there is no separate flag that could disagree with it.
    return m_stack->currentWidget() == m_loading;
}

QString ProductImportScreen::stateText() const
{
    if (m_stack->currentWidget() == m_loading)
        return u"Membaca file…"_s;
    return m_stack->currentWidget() == m_state ? m_state->text() : QString();
}

QString ProductImportScreen::summaryText() const
{
    if (!m_preview)
        return {};
    // Each arg() fills the lowest-numbered marker still left, so the calls must stay in the order
    // of %1 to %4.
    return u"%1 baru, %2 diperbarui, %3 tidak berubah, %4 tidak terbaca"_s.arg(m_preview->added)
        .arg(m_preview->updated)
        .arg(m_preview->unchanged)
        .arg(m_preview->problems.size());
}

// Fills the whole page before bringing it up. The copy in m_preview is stored first because
// refreshButton() reads its counts and startImport() later imports its rows.
void ProductImportScreen::showPreview(const CatalogImport::Preview &preview)
{
    m_preview = preview;
    m_added->setText(count(preview.added));
    m_updated->setText(count(preview.updated));
    m_unchanged->setText(count(preview.unchanged));
    m_unreadable->setText(count(int(preview.problems.size())));
    // The error tone is set only when at least one row is unreadable; a zero stays in the normal
    // look.
    AppTheme::setProperty(m_unreadable, "tone",
                          preview.problems.isEmpty() ? QVariant() : QVariant(u"error"_s));

    QStringList notes;
    // Unreadable rows count as content: a file with nothing but bad lines gets no "empty" note, as
    // its problems are listed below.
    if (preview.rows.isEmpty() && preview.problems.isEmpty())
        notes << u"File tidak berisi produk."_s;
    if (!preview.newCategories.isEmpty())
        notes << u"Kategori baru: "_s + preview.newCategories.join(u", "_s) + u'.';
    if (preview.addedWithoutSku > 0) {
        notes << count(preview.addedWithoutSku) +
                     u" baris tanpa SKU selalu ditambahkan sebagai produk baru."_s;
    }
    if (preview.updated > 0) {
        notes << u"Produk dicocokkan lewat SKU. Kolom stok yang terisi menjadi stok produk; "
                 u"selisihnya dicatat sebagai penyesuaian."_s;
    }
    m_notes->setText(notes.join(u'\n'));
    m_notes->setVisible(!notes.isEmpty());

    QStringList problems;
    problems.reserve(preview.problems.size());
    for (const CatalogCsv::Problem &problem : preview.problems)
        problems << u"Baris "_s + QString::number(problem.line) + u": "_s + problem.reason;
    // The model's strings are also what problemTexts() returns, so display and query share one
    // source. The list has to hold the new rows before their heights are measured further down.
    m_problemModel.setStringList(problems);
    m_problemsTitle->setText(problems.isEmpty()
                                 ? u"Semua baris terbaca."_s
                                 : u"Baris yang tidak terbaca (%1) — dilewati saat impor"_s.arg(
                                       count(int(problems.size()))));
    m_problems->setVisible(!problems.isEmpty());
    // A few rows take the room they need; many take what there is.
    int height = QWIDGETSIZE_MAX;
    if (problems.size() <= kFewProblems) {
        // Both frame edges, 8 spare pixels and the height of each row: with a frame of 1 and three
        // rows of 20 the cap is 2 + 8 + 60 = 70.
        height = 2 * m_problems->frameWidth() + 8;
        for (int row = 0; row < problems.size(); ++row)
            height += m_problems->sizeHintForRow(row);
    }
    m_problems->setMaximumHeight(height);

    m_stack->setCurrentWidget(m_page);
    refreshButton();
    // Comes after the page switch, when the button is on the visible page. Without anything to
    // import the button has no action and the focus is left alone.
    if (m_import->hasAction())
        m_import->setFocus(Qt::OtherFocusReason);
}

// m_preview stays empty on this path, so the import button gets no action, while Back and Esc
// still leave the screen.
void ProductImportScreen::showUnreadable(const QString &error)
{
    m_state->setText(u"Gagal membaca file: "_s + error);
    m_stack->setCurrentWidget(m_state);
    refreshButton();
}

// Derives the button's label and action and the state of Back from m_importing and m_preview. It
// has to be called after either of them changes, since nothing else keeps the three in step.
void ProductImportScreen::refreshButton()
{
    m_import->setLabel(m_importing ? u"Mengimpor…"_s : u"Impor"_s);
    // Unchanged rows are no work: a file with 0 new, 0 updated and 40 unchanged products leaves
    // the button without an action.
    const bool work = m_preview && (m_preview->added > 0 || m_preview->updated > 0);
    if (work && !m_importing)
        m_import->setAction([this] { startImport(); });
    else
        m_import->setAction({});
    m_back->setEnabled(!m_importing);
}

void ProductImportScreen::startImport()
{
    // The method is public, so it checks for itself that a preview exists and that no import is
    // running; a second call meanwhile does nothing.
    if (!m_preview || m_importing)
        return;
    m_importing = true;
    refreshButton();
    // A provisional range of two steps per row, so 250 rows give 0 to 500, until the future
    // reports its own. The minimum of 1 avoids 0 to 0, which would draw a busy bar.
    m_progress->setRange(0, std::max<int>(1, int(m_preview->rows.size()) * 2));
    m_progress->setValue(0);
    m_progress->show();
    m_progressText->setText(u"Mengimpor…"_s);
    m_progressText->show();
    // The button has just lost its action, so the focus moves to the screen itself.
    setFocus(Qt::OtherFocusReason);

    const QFuture<CatalogImport::Result> running =
        m_context.productRepository().importCatalog(m_preview->rows);
    // The watcher serves the progress display only; result and failure arrive through the guarded
    // calls below. Its signals were connected beforehand, so early progress is not missed.
    m_progressWatch.setFuture(running);
    const auto done = guarded::then(
        running, this, [this](const CatalogImport::Result &result) { finished(result); });
    guarded::onFailed(done, this, [this](const QString &error) { failed(error); });
}

void ProductImportScreen::showProgress(int value)
{
    m_progress->setValue(value);
    // Keeps the division below from dividing by zero.
    const int maximum = std::max(1, m_progress->maximum());
    // The multiplication is done in 64 bits, as an int would overflow from a value of 21,474,837
    // on. Fractions are dropped: 150 of 400 shows 37%.
    m_progressText->setText(u"Mengimpor… %1%"_s.arg(qint64(value) * 100 / maximum));
}

void ProductImportScreen::finished(const CatalogImport::Result &result)
{
    m_importing = false;
    QString text = u"Impor selesai: "_s + count(result.added) + u" produk ditambahkan, "_s +
                   count(result.updated) + u" diperbarui"_s;
    if (result.skipped > 0)
        text += u", "_s + count(result.skipped) + u" dilewati"_s;
    m_navigator.showMessage(text + u'.');
    // Leaving comes last, when the message is already with the navigator and no longer depends on
    // this screen.
    m_navigator.pop(this);
}

void ProductImportScreen::failed(const QString &error)
{
    // Nothing was written: the same preview can be tried again.
    m_importing = false;
    // Hides what the broken run left behind; startImport() resets both and shows them again on the
    // next try.
    m_progress->hide();
    m_progressText->hide();
    // Must follow the reset of m_importing, because only then does the button get its action back
    // and Back become usable.
    refreshButton();
    m_navigator.showMessage(u"Gagal mengimpor produk: "_s + error);
    if (m_import->hasAction())
        m_import->setFocus(Qt::OtherFocusReason);
}

} // namespace warmika
