#pragma once

#include "data/repositories/catalog_import.h"
#include "ui/key_hub.h"

#include <QFutureWatcher>
#include <QStringListModel>
#include <QWidget>

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListView;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class Navigator;
class PrimaryButton;

// "Impor Produk": what importing a CSV file of products would do (how many
// products it adds, how many it updates, and every row that cannot be read
// with its line and reason), then the import itself as one transaction on the
// database worker, with a progress bar. Nothing is written until "Impor" is
// pressed; the window stays usable meanwhile, and the screen cannot be left
// while the import runs.
class ProductImportScreen : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kPickerTitle = QStringLiteral("Pilih File Produk (CSV)");
    static inline const QString kNameFilter = QStringLiteral("File CSV (*.csv *.CSV)");

    ProductImportScreen(AppContext &context, Navigator &navigator, const QString &path,
                        QWidget *parent = nullptr);
    ~ProductImportScreen() override;

    // Asks for a file and opens its preview; nothing when the owner cancels.
    static void pickAndPreview(AppContext &context, Navigator &navigator);

    bool isLoading() const;
    bool isImporting() const { return m_importing; }
    // The preview once the file has been read.
    const std::optional<CatalogImport::Preview> &preview() const { return m_preview; }
    // What stands in place of the preview (loading, a file that cannot be
    // read), or empty while the preview is shown.
    QString stateText() const;
    // "Baris 7: …", one per row that cannot be read.
    QStringList problemTexts() const { return m_problemModel.stringList(); }
    QString summaryText() const;

    // What "Impor" does.
    void startImport();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *makeFileRow(QWidget *body, const QString &path);
    QStackedWidget *makeStack(QWidget *body);
    void fillPreviewPage();
    QGridLayout *makeFigures();
    void addProblems(QVBoxLayout *page);
    void followProgress();
    void placeFigures();
    void showPreview(const CatalogImport::Preview &preview);
    void showUnreadable(const QString &error);
    void showProgress(int value);
    void finished(const CatalogImport::Result &result);
    void failed(const QString &error);
    void refreshButton();

    AppContext &m_context;
    Navigator &m_navigator;
    QString m_path;
    std::optional<CatalogImport::Preview> m_preview;
    bool m_importing = false;
    QStringListModel m_problemModel;
    QFutureWatcher<CatalogImport::Result> m_progressWatch;

    QToolButton *m_back = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_state = nullptr;
    QWidget *m_page = nullptr;
    QGridLayout *m_figures = nullptr;
    QList<QWidget *> m_figureCards;
    QLabel *m_added = nullptr;
    QLabel *m_updated = nullptr;
    QLabel *m_unchanged = nullptr;
    QLabel *m_unreadable = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_problemsTitle = nullptr;
    QListView *m_problems = nullptr;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progress = nullptr;
    PrimaryButton *m_import = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
