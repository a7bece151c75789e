#pragma once

// A window with a navigator and the program's routes over a real database in a
// temporary documents folder, with the platform's recording fakes (the image
// picker among them).
#include "app/app_routes.h"
#include "data/db/app_database.h"
#include "data/db/tables/settings_table.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "features/settings/store_settings_screen.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/qr_picture.h"
#include "support/refused_writes.h"
#include "support/screen_parts.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>

namespace warmika::test {

struct SettingsFixture : WindowFixture
{
    // Where the owner's own pictures are, outside the program's folders.
    QTemporaryDir downloads;

    explicit SettingsFixture(QSize size = {1280, 800})
        : WindowFixture(
              {.size = size, .registry = {.supabaseConfigured = false}, .routes = appRoutes})
    {
    }

    SettingsRepository &settings() { return context->settingsRepository(); }

    // The stored value, or "<absent>".
    StoreSettingsScreen *openSettings()
    {
        auto *screen = new StoreSettingsScreen(*context, *navigator);
        navigator->push(screen);
        if (!QTest::qWaitFor([&] { return screen->isLoaded() && navigator->isOnTop(screen); },
                             10000))
            throw std::runtime_error("the store settings did not load");
        return screen;
    }

    QString storeImagesDir() const
    {
        return QDir(platform.directories->documentsDir()).filePath(QStringLiteral("store_images"));
    }

    QStringList storeImages() const { return QDir(storeImagesDir()).entryList(QDir::Files); }

    // A picture in the owner's own folder: a coloured plate with a ring.
    QString picture(const QString &name, QColor colour, QSize size = {320, 240})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour.lighter(160));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour.darker(140), size.height() / 16));
        p.setBrush(colour);
        p.drawEllipse(QRectF(size.width() * 0.25, size.height() * 0.2, size.width() * 0.5,
                             size.height() * 0.6));
        p.end();
        const QString path = downloads.filePath(name + QStringLiteral(".png"));
        image.save(path);
        return path;
    }

    // A QR-like picture, as a shop's QRIS code looks.
    QString qrPicture(const QString &name = QStringLiteral("qris"))
    {
        const QImage image = test::qrPicture(11);
        const QString path = downloads.filePath(name + QStringLiteral(".png"));
        image.save(path);
        return path;
    }

    // Makes every write of `key` into the settings fail as a full disk does.
    void failWritesOf(const QString &key)
    {
        refuseWrites(context->database(), {.table = SettingsTable::kName,
                                           .when = QStringLiteral("NEW.key = '") + key + u'\'',
                                           .message = QStringLiteral("database or disk is full")});
    }

    void healDisk() { allowWrites(context->database()); }
};

// The path of a screenshot in the build tree.
inline QString shotPath(const QString &name)
{
    QDir dir(QStringLiteral(WARMIKA_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

} // namespace warmika::test
