#pragma once

// A screen's parts as a test reaches them: by the object names the screen
// gives them, as a person finds them by what they read.
#include "ui/list_page.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

namespace warmika::test {

// The part of `root` named `name`, as T. A part that is not there fails the
// test (the exception ends it) instead of crashing it.
template <typename T = QWidget>
T *part(const QObject *root, const QString &name)
{
    T *found = root ? root->findChild<T *>(name) : nullptr;
    if (!found) {
        const QString what = QStringLiteral("no part named \"") + name +
                             QStringLiteral("\" of type ") +
                             QString::fromLatin1(T::staticMetaObject.className());
        qWarning("%s", qPrintable(what));
        throw std::runtime_error(what.toStdString());
    }
    return found;
}

// Whether `root` has a part named `name` of type T.
template <typename T = QWidget>
bool hasPart(const QObject *root, const QString &name)
{
    return root && root->findChild<T *>(name) != nullptr;
}

// The parts of `root` named `name` that are not hidden away (a list's rows,
// without the ones on their way out), in the order they were made. A part
// just made counts before its layout has shown it.
template <typename T = QWidget>
QList<T *> shownParts(const QObject *root, const QString &name)
{
    QList<T *> shown;
    for (T *candidate : root->findChildren<T *>(name)) {
        if (!candidate->isHidden() || !candidate->testAttribute(Qt::WA_WState_ExplicitShowHide))
            shown << candidate;
    }
    return shown;
}

// The first part of `root` of type T that reads `title` (its accessible name,
// or its text), or nullptr.
template <typename T = QAbstractButton>
T *titled(const QObject *root, const QString &title)
{
    for (T *candidate : root->findChildren<T *>()) {
        if (candidate->accessibleName() == title || candidate->property("text").toString() == title)
            return candidate;
    }
    return nullptr;
}

// The text of every label of `root`, in the order they were made (top to
// bottom on a card built that way).
inline QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// The texts of a list's rows in `role`, in order.
inline QStringList rowTexts(const QAbstractItemView *view, int role = Qt::DisplayRole)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        texts << model->index(row, 0).data(role).toString();
    return texts;
}

// The list page named `name` + "Page" (see ListPage).
inline ListPage *listPage(const QObject *root, const QString &name)
{
    return part<ListPage>(root, name + QStringLiteral("Page"));
}

// The text a list page shows in place of its list (a failure, "nothing
// here"), or an empty string while it loads or shows the list.
inline QString listText(const QObject *root, const QString &name)
{
    const ListPage *page = listPage(root, name);
    const bool text =
        page->state() == ListPage::State::Failed ||
        (page->state() == ListPage::State::Empty && page->message()->isVisibleTo(page));
    return text ? page->message()->text() : QString();
}

inline bool listLoading(const QObject *root, const QString &name)
{
    return listPage(root, name)->state() == ListPage::State::Loading;
}

} // namespace warmika::test
