#include "ui/app_theme.h"

#include "ui/focus_ring.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QString css(QRgb rgb)
{
    const QColor c = QColor::fromRgba(rgb);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

bool g_fontsLoaded = false;
QString g_family = u"Roboto"_s;

} // namespace

void AppTheme::loadFonts()
{
    if (g_fontsLoaded)
        return;
    g_fontsLoaded = true;
    const QStringList files = {
        u":/fonts/Roboto-Regular.ttf"_s,
        u":/fonts/Roboto-Medium.ttf"_s,
        u":/fonts/Roboto-Bold.ttf"_s,
        u":/fonts/MaterialIcons-Regular.ttf"_s,
    };
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue; // the system copy, if any, stands in
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (file.contains(u"Roboto-Regular"_s) && !families.isEmpty())
            g_family = families.constFirst();
    }
}

QString AppTheme::fontFamily()
{
    return g_family;
}

QFont AppTheme::font(int pixelSize, QFont::Weight weight)
{
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

void AppTheme::setProperty(QWidget *widget, const char *name, const QVariant &value)
{
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void AppTheme::applyLight(QApplication &app)
{
    loadFonts();
    app.setStyle(QStyleFactory::create(u"Fusion"_s));

    QPalette palette;
    palette.setColor(QPalette::Window, color(kSurface));
    palette.setColor(QPalette::WindowText, color(kOnSurface));
    palette.setColor(QPalette::Base, color(kSurface));
    palette.setColor(QPalette::AlternateBase, color(kSurfaceDim));
    palette.setColor(QPalette::Text, color(kOnSurface));
    palette.setColor(QPalette::Button, color(kSurface));
    palette.setColor(QPalette::ButtonText, color(kOnSurface));
    palette.setColor(QPalette::Highlight, color(kPrimary));
    palette.setColor(QPalette::HighlightedText, color(kOnPrimary));
    palette.setColor(QPalette::ToolTipBase, color(kInverseSurface));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, color(kOnSurfaceVariant));
    palette.setColor(QPalette::Link, color(kPrimary));
    palette.setColor(QPalette::Mid, color(kDivider));
    const QColor disabledText = QColor(26, 28, 32, 97);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    app.setPalette(palette);

    app.setFont(font(14));
    app.setStyleSheet(lightStyleSheet());
    FocusRing::install(app);
}

QString AppTheme::lightStyleSheet()
{
    QString sheet = uR"CSS(
QWidget { color: @onSurface; font-size: 14px; }
QMainWindow, QDialog { background: @surface; }
QToolTip { background: @inverse; color: #F1F0F4; border: none; border-radius: 4px;
    padding: 4px 8px; font-size: 12px; }

QPushButton { background: @primary; color: @onPrimary; border: none; border-radius: 12px;
    min-height: 48px; padding: 0 24px; font-size: 15px; font-weight: 600; }
QPushButton:hover { background: #2E5680; }
QPushButton:pressed { background: #274B70; }
QPushButton:focus { outline: none; }
QPushButton:disabled { background: rgba(26, 28, 32, 0.12); color: rgba(26, 28, 32, 0.38); }
QPushButton[variant="outlined"] { background: transparent; color: @primary;
    border: 1px solid @outline; }
QPushButton[variant="outlined"]:hover { background: rgba(54, 97, 142, 0.08); }
QPushButton[variant="outlined"]:pressed { background: rgba(54, 97, 142, 0.14); }
QPushButton[variant="outlined"]:disabled { background: transparent;
    color: rgba(26, 28, 32, 0.38); border-color: rgba(26, 28, 32, 0.12); }
QPushButton[variant="text"] { background: transparent; color: @primary; padding: 0 12px; }
QPushButton[variant="text"]:hover { background: rgba(54, 97, 142, 0.08); }
QPushButton[variant="text"]:pressed { background: rgba(54, 97, 142, 0.14); }
QPushButton[variant="text"]:disabled { background: transparent; color: rgba(26, 28, 32, 0.38); }
QPushButton[variant="tonal"] { background: @secondaryContainer; color: @navy; }
QPushButton[variant="tonal"]:hover { background: #CAD6E8; }
QPushButton[variant="danger"] { background: @error; color: #FFFFFF; }
QPushButton[variant="danger"]:hover { background: #A31616; }
QPushButton[chip="true"] { background: @surface; color: @onSurfaceVariant;
    border: 1px solid @outline; border-radius: 8px; min-height: 32px; padding: 0 16px;
    font-size: 14px; font-weight: 500; }
QPushButton[chip="true"]:hover { background: #F1F3F7; }
QPushButton[chip="true"]:checked { background: @secondaryContainer; color: @navy;
    border-color: @secondaryContainer; }

QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox, QDateEdit {
    background: @surface; border: 1px solid @outline; border-radius: 12px;
    padding: 0 14px; selection-background-color: @primary; selection-color: #FFFFFF; }
QLineEdit, QAbstractSpinBox, QComboBox { min-height: 46px; }
QPlainTextEdit, QTextEdit { padding: 10px 13px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus,
QComboBox:focus { border: 2px solid @primary; padding: 0 13px; }
QPlainTextEdit:focus, QTextEdit:focus { padding: 9px 12px; }
QLineEdit[error="true"], QPlainTextEdit[error="true"], QTextEdit[error="true"],
QAbstractSpinBox[error="true"], QComboBox[error="true"] { border: 1px solid @error; }
QLineEdit[error="true"]:focus { border: 2px solid @error; }
QLineEdit:disabled, QComboBox:disabled { color: rgba(26, 28, 32, 0.38);
    border-color: rgba(26, 28, 32, 0.12); }
QComboBox::drop-down { border: none; width: 36px; }
QComboBox QAbstractItemView { background: @surface; border: 1px solid @divider;
    selection-background-color: @primaryContainer; selection-color: @onPrimaryContainer;
    outline: none; padding: 4px; }

QFrame[card="true"] { background: @surface; border: 1px solid @divider; border-radius: 16px; }
QFrame[divider="true"] { background: @divider; border: none; max-height: 1px; min-height: 1px; }

QLabel { background: transparent; }
QLabel[role="headline"] { font-size: 22px; font-weight: 700; }
QLabel[role="title"] { font-size: 18px; font-weight: 600; }
QLabel[role="subtitle"] { font-size: 15px; font-weight: 600; }
QLabel[role="muted"] { color: @onSurfaceVariant; }
QLabel[role="error"] { color: @error; }
QLabel[role="caption"] { font-size: 12px; color: @onSurfaceVariant; }

QToolButton { background: transparent; border: none; border-radius: 20px; padding: 8px; }
QToolButton:hover { background: rgba(26, 28, 32, 0.08); }
QToolButton:pressed { background: rgba(26, 28, 32, 0.14); }
QToolButton[variant="onDark"]:hover { background: rgba(255, 255, 255, 0.14); }
QToolButton[variant="onDark"]:pressed { background: rgba(255, 255, 255, 0.22); }

QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: rgba(26, 28, 32, 0.22); border-radius: 3px;
    min-height: 32px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: rgba(26, 28, 32, 0.22); border-radius: 3px;
    min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QMenu { background: @surface; border: 1px solid @divider; border-radius: 8px; padding: 6px 0; }
QMenu::item { padding: 10px 28px 10px 20px; }
QMenu::item:selected { background: #EEF1F6; }

QListView, QTreeView, QTableView { background: @surface; border: none;
    alternate-background-color: @surfaceDim; outline: none;
    selection-background-color: @primaryContainer; selection-color: @onPrimaryContainer; }
QHeaderView::section { background: @surfaceDim; color: @onSurfaceVariant; border: none;
    border-bottom: 1px solid @divider; padding: 8px 12px; font-weight: 600; }

QProgressBar { border: none; background: @primaryContainer; border-radius: 2px;
    max-height: 4px; text-align: center; }
QProgressBar::chunk { background: @primary; border-radius: 2px; }
QCheckBox, QRadioButton { spacing: 10px; }
)CSS"_s;

    const std::pair<QString, QRgb> colours[] = {
        {u"@onSurfaceVariant"_s, kOnSurfaceVariant},
        {u"@onSurface"_s, kOnSurface},
        {u"@surfaceDim"_s, kSurfaceDim},
        {u"@surface"_s, kSurface},
        {u"@inverse"_s, kInverseSurface},
        {u"@onPrimaryContainer"_s, kOnPrimaryContainer},
        {u"@primaryContainer"_s, kPrimaryContainer},
        {u"@onPrimary"_s, kOnPrimary},
        {u"@primary"_s, kPrimary},
        {u"@secondaryContainer"_s, kSecondaryContainer},
        {u"@navy"_s, kNavy},
        {u"@outline"_s, kOutline},
        {u"@divider"_s, kDivider},
        {u"@error"_s, kError},
    };
    for (const auto &[token, rgb] : colours)
        sheet.replace(token, css(rgb));
    return sheet;
}

} // namespace warmika
