#pragma once

#include "core/guarded_future.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <type_traits>

class QAbstractButton;

namespace warmika {

// The one way to run a save behind its button: while the write runs the
// button reads "Menyimpan…" and takes no press, so a second press cannot
// store twice; when the write has come back the button's label returns and
// `savingChanged` lets the screen set the button's state again (enabled,
// or the action of an ActionButton). An icon-only tool button keeps its icon
// and only takes no press.
//
//     m_busy = new BusySave(m_save, this);
//     connect(m_busy, &BusySave::savingChanged, this, &MyDialog::updateSave);
//     m_busy->run(repository.store(value),
//                 [this](const Stored &stored) { ... },
//                 [this](const QString &error) { ... });
//
// The continuations are dropped with the BusySave, a child of the screen.
class BusySave : public QObject
{
    Q_OBJECT

public:
    explicit BusySave(QAbstractButton *button, QObject *parent = nullptr);

    bool isSaving() const { return m_saving; }

    // The busy look without a write of its own, for a caller that follows
    // the write itself.
    void begin();
    void end();

    template <typename T, typename Saved, typename Failed>
    void run(QFuture<T> write, Saved saved, Failed failed)
    {
        begin();
        QFuture<void> done;
        if constexpr (std::is_void_v<T>) {
            done = guarded::then(write, this, [this, saved]() mutable {
                end();
                saved();
            });
        } else {
            done = guarded::then(write, this, [this, saved](const T &value) mutable {
                end();
                saved(value);
            });
        }
        guarded::onFailed(done, this, [this, failed](const QString &error) mutable {
            end();
            failed(error);
        });
    }

Q_SIGNALS:
    void savingChanged(bool saving);

private:
    void setLabel(const QString &label);

    QAbstractButton *m_button;
    QString m_label;
    bool m_saving = false;
};

} // namespace warmika
