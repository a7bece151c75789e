/*
 * Shades the window behind an open dialog with a translucent child widget, and picks the folder a
 * dialog starts in. The shade watches the window's events to keep its size. The dialog's own
 * signals remove it, so callers keep no handle.
 */
#include "platform/dialog_host.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace warmika::DialogHost {

namespace {

// A shade over the whole window that follows its size.
class Scrim : public QWidget
{
public:
    explicit Scrim(QWidget *window)
        : QWidget(window)
    {
        setObjectName(u"dialogScrim"_s);
        // Clicks pass through the shade; holding the window back is left to the dialog's modality.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
        setGeometry(window->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The same shade as the program's own sheets and dialogs.
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

QString documentsFolder()
{
    // The reported location may not exist on disk, hence the second test.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void dimWhileOpen(QDialog *dialog)
{
    QWidget *window =
        dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    if (!window || window == dialog)
        return;
    QPointer<QWidget> scrim = new Scrim(window);
    const auto lift = [scrim] {
        if (scrim)
            scrim->deleteLater();
    };
    // Closing and then deleting a dialog fires both signals, and the window may delete its child
    // shade first; the QPointer makes a late call harmless.
    QObject::connect(dialog, &QDialog::finished, scrim, lift);
    QObject::connect(dialog, &QObject::destroyed, scrim, lift);
}

} // namespace warmika::DialogHost
