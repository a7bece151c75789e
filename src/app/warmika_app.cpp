#include "app/warmika_app.h"

#include "core/product_name.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace warmika {

WarmikaApp::WarmikaApp(HomeFactory home, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(kProductName);
    setWindowIcon(programIcon());
    setMinimumSize(360, 560);
    resize(1280, 800);
    m_navigator = new Navigator(this);
    setCentralWidget(m_navigator);
    m_navigator->setHomeFactory([this, home] { return home(*m_navigator); });
    m_navigator->resetToHome();
}

QIcon WarmikaApp::programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        painter.fillPath(square, AppTheme::color(AppTheme::kNavy));
        const int glyph = qRound(size * 0.66);
        painter.drawPixmap((size - glyph) / 2, (size - glyph) / 2,
                           MaterialIcon::pixmap(u"point_of_sale"_s, glyph, Qt::white, 1));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace warmika
