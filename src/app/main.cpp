#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Warmika"_s);

    warmika::AppContext context({[] {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }});

    QMainWindow window;
    window.setWindowTitle(u"Warmika"_s);
    auto *label = new QLabel(u"Membuka database…"_s);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1280, 800);
    window.show();

    context.settingsRepository()
        .deviceId()
        .then(&window, [label](const QString &) { label->setText(u"Warmika siap."_s); })
        .onFailed(&window, [label](const std::exception &e) {
            label->setText(u"Gagal membuka database: "_s + QString::fromUtf8(e.what()));
        });

    return app.exec();
}
