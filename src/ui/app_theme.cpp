/*
 * Gives the whole application its light look: fonts, the Fusion style, a palette and one style
 * sheet. applyLight() is the entry point and loads the fonts first, because the default font needs
 * the family name that loadFonts() stores in g_family. The sheet is a template whose @tokens
 * lightStyleSheet() swaps for colour constants. Many of its rules pick widgets by dynamic
 * properties such as look, variant and role, and setProperty() changes one of those on a widget
 * that is already styled.
 */
#include "ui/app_theme.h"

#include "ui/focus_ring.h"
#include "ui/keyboard_policy.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Writes a colour as style sheet text. An opaque one becomes #rrggbb; a translucent one becomes
// rgba() with the alpha as a fraction, the form the hand-written rules use. The alpha is read from
// the top byte, so a constant written as 0x00rrggbb would come out fully transparent.
QString css(QRgb rgb)
{
    const QColor c = QColor::fromRgba(rgb);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// Process-wide font state. It is set by the first loadFonts() and not reset, so a second
// applyLight() does not register the fonts again.
bool g_fontsLoaded = false;
// The family asked for until loadFonts() learns the real name, and also when the bundled regular
// face fails to load; Qt then looks among the installed fonts or picks a substitute.
QString g_family = u"Roboto"_s;

} // namespace

// Registers the bundled fonts from the resource system. A QGuiApplication must exist by then, as
// QFontDatabase needs one. Only Roboto-Regular may decide g_family, so ordinary text cannot end up
// in the icon font.
void AppTheme::loadFonts()
{
    if (g_fontsLoaded)
        return;
    // Set before the files are tried, so a file that fails is not tried again on a later call.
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
        // The name comes from inside the font file and need not equal the file name. The empty
        // check is needed because constFirst() must not be called on an empty list.
        if (file.contains(u"Roboto-Regular"_s) && !families.isEmpty())
            g_family = families.constFirst();
    }
}

QString AppTheme::fontFamily()
{
    return g_family;
}

// Sizes are in pixels, like the font-size values in the sheet, so the same number means the same
// size for text painted by hand and text styled by a rule.
QFont AppTheme::font(int pixelSize, QFont::Weight weight)
{
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Changes a property that the sheet's selectors test, and makes the change visible. Qt does not
// match the rules again when a dynamic property changes, so a plain QObject::setProperty() on a
// styled widget would leave the old look. Selectors compare text: a bool true matches
// [low="true"]. An invalid QVariant removes the property. The widget must not be null.
void AppTheme::setProperty(QWidget *widget, const char *name, const QVariant &value)
{
    widget->setProperty(name, value);
    // Both calls have to come after the property is set, since polish matches the rules against
    // its current value. The sheet's property rules test the styled widget itself, not a parent,
    // so repolishing this one widget is enough.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The palette and the sheet share their colour constants: the palette serves links, which no rule
// covers, and code that paints from palette roles. A changed constant reaches both, but a literal
// such as the disabled text colour has to be changed in each.
void AppTheme::applyLight(QApplication &app)
{
    loadFonts();
    // Fusion follows the palette on each platform, while native styles may ignore parts of it. The
    // application takes ownership of the style object.
    app.setStyle(QStyleFactory::create(u"Fusion"_s));

    QPalette palette;
    // Without a colour group, setColor() fills Active, Inactive and Disabled alike, so the
    // disabled text colours must be set after these lines or they would be overwritten.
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
    // Alpha 97 of 255 is 0.38, so this equals the rgba(26, 28, 32, 0.38) that the sheet gives
    // disabled buttons and fields.
    const QColor disabledText = QColor(26, 28, 32, 97);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    app.setPalette(palette);

    // Has to follow loadFonts(), which may replace the family name. The 14 pixels match the
    // sheet's first QWidget rule; rules with their own font-size override this.
    app.setFont(font(14));
    app.setStyleSheet(lightStyleSheet());
    FocusRing::install(app);
    KeyboardPolicy::install(app);
}

// Builds the sheet anew on each call: the rule template, then the token colours, then the status
// rules. When two rules set the same thing, the more specific one wins, and at equal weight the
// later one. The textSize and textWeight rules at the template's end therefore override a rule
// with one property, such as role="caption", but lose to one with two, such as look="listDetail"
// with struck="true".
QString AppTheme::lightStyleSheet()
{
    // Line edits keep their text still on focus: the border grows from 1 to 2 pixels while the
    // side padding shrinks from 14 to 13, so both add up to 15. For the text edits it is 1 + 13
    // and 2 + 12. Their focus padding must follow the shared focus rule, which has equal weight
    // and would otherwise set it to 0 13px. A line edit's 46 pixel minimum plus two 1 pixel
    // borders gives 48, the minimum height of a plain button.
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
QPushButton[tone="danger"], QPushButton[tone="danger"]:disabled { color: @error; }
QPushButton[chip="true"] { background: @surface; color: @onSurfaceVariant;
    border: 1px solid @outline; border-radius: 8px; min-height: 32px; padding: 0 16px;
    font-size: 14px; font-weight: 500; }
QPushButton[chip="true"]:hover { background: @hover; }
QPushButton[chip="true"]:checked { background: @secondaryContainer; color: @navy;
    border-color: @secondaryContainer; }

QPushButton[look="menuEntry"] { background: transparent; border: none; border-radius: 12px;
    min-height: 72px; padding: 0; text-align: left; }
QPushButton[look="menuEntry"]:hover { background: rgba(26, 28, 32, 0.05); }
QPushButton[look="menuEntry"]:pressed { background: rgba(26, 28, 32, 0.10); }
QPushButton[look="menuEntry"]:focus { background: rgba(54, 97, 142, 0.10); }
QPushButton[look="segment"] { background: @surface; color: @onSurfaceVariant;
    border: 1px solid @outline; border-radius: 0; min-height: 44px; font-weight: 500; }
QPushButton[look="segment"][edge="first"] { border-top-left-radius: 12px;
    border-bottom-left-radius: 12px; }
QPushButton[look="segment"][edge="last"] { border-top-right-radius: 12px;
    border-bottom-right-radius: 12px; border-left: none; }
QPushButton[look="segment"]:hover { background: @hover; }
QPushButton[look="segment"]:checked { background: @secondaryContainer; color: @navy;
    font-weight: 600; }
QPushButton[look="methodSegment"] { background: @surface; color: @onSurface;
    border: 1px solid @outline; border-radius: 0; min-height: 42px; max-height: 42px;
    padding: 0 20px; font-size: 15px; font-weight: 500; }
QPushButton[look="methodSegment"]:hover { background: @hover; }
QPushButton[look="methodSegment"]:checked { background: @secondaryContainer; color: @navy;
    font-weight: 600; }
QPushButton[look="methodSegment"][edge="first"] { border-top-left-radius: 21px;
    border-bottom-left-radius: 21px; }
QPushButton[look="methodSegment"][edge="last"] { border-top-right-radius: 21px;
    border-bottom-right-radius: 21px; }
QPushButton[look="amountChip"] { min-height: 40px; max-height: 40px; padding: 0 16px;
    border-radius: 20px; }
QPushButton[look="rowAction"] { min-height: 40px; }
QPushButton[look="actionTile"] { padding: 0; min-height: 48px; }
QPushButton[look="cardEntry"] { background: @surface; border: 1px solid @divider;
    border-radius: 16px; min-height: 72px; padding: 0; text-align: left; }
QPushButton[look="cardEntry"]:hover { background: @cardHover; }
QPushButton[look="cardEntry"]:pressed { background: @menuSelected; }
QWidget[look="backdrop"] { background: @backdrop; }
QWidget[look="dimBackdrop"] { background: @surfaceDim; }
QLabel[look="mono"] { font-family: monospace; font-size: 13px; color: @onSurface; }
QFrame[look="dashedRule"] { border: none; border-top: 1px dashed @receiptRule; }
QFrame[look="bottomBar"] { background: @surface; border-top: 1px solid @divider; }
QPushButton[look="cartSummary"] { padding: 0 6px; min-height: 56px; text-align: left; }
QLabel[look="chevronBadge"] { background: @surfaceDim; border-radius: 10px; }
QLabel[look="chevronBadge"][active="true"] { background: @primaryContainer; }
QWidget[look="scrim"] { background: rgba(0, 0, 0, 0.4); }
QWidget[look="drawer"] { background: @surface; }
QWidget[look="drawerHeader"] { background: @headerOrange; }
QPushButton[look="drawerEntry"] { background: transparent; border: none; border-radius: 0;
    min-height: 48px; padding: 0; text-align: left; }
QPushButton[look="drawerEntry"]:hover { background: rgba(26, 28, 32, 0.06); }
QPushButton[look="drawerEntry"]:pressed { background: rgba(26, 28, 32, 0.12); }
QPushButton[look="drawerEntry"]:focus { background: rgba(26, 28, 32, 0.08); }
/* The counter's product tile: a white card, its texts smaller on a narrow grid. */
QFrame[look="productTile"] { background: @surface; border: 1px solid @divider;
    border-radius: 12px; }
QFrame[look="productTile"]:hover { border-color: @primary; }
QWidget[look="tileName"] { font-size: 13px; font-weight: 500; color: @onSurface; }
QWidget[look="tileStruckPrice"] { font-size: 11px; color: @outline;
    text-decoration: line-through; }
QWidget[look="tilePrice"] { font-size: 14px; font-weight: 700; color: @teal; }
QWidget[look="tilePrice"][discounted="true"] { color: @error; }
QWidget[look="tileStock"] { font-size: 12px; color: @onSurfaceVariant; }
QWidget[look="tileStock"][low="true"] { color: @amber; font-weight: 500; }
QWidget[look="tileName"][compact="true"] { font-size: 11px; }
QWidget[look="tileStruckPrice"][compact="true"] { font-size: 9px; }
QWidget[look="tilePrice"][compact="true"] { font-size: 11px; }
QWidget[look="tileStock"][compact="true"] { font-size: 10px; }
/* A row the keyboard picks in a sheet: a tinted card round the one on. */
QFrame[look="selectableRow"] { background: transparent; border: 1px solid transparent;
    border-radius: 12px; }
QFrame[look="selectableRow"][selected="true"] { background: @rowFocus; border-color: @rowFocusEdge; }
/* A row of a picker sheet: a button laid out by hand, tinted under the keys. */
QPushButton[look="pickerRow"] { text-align: left; padding: 0 8px; border-radius: 10px; }
QPushButton[look="pickerRow"]:focus { background: @rowFocus; }
/* A button that opens a chooser, drawn as the text field it stands for. */
QPushButton[look="field"] { background: @surface; border: 1px solid @outline;
    border-radius: 12px; min-height: 46px; padding: 0; text-align: left; }
QPushButton[look="field"]:hover { background: @backdrop; }
QPushButton[look="field"]:focus { border: 2px solid @primary; }
QPushButton[look="field"][error="true"] { border: 1px solid @error; }
QPushButton[look="field"][error="true"]:focus { border: 2px solid @error; }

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
QFrame[card="alert"] { background: @errorSurface; border: 1px solid @errorOutline;
    border-radius: 16px; }
QFrame[look="rule"] { color: @divider; }
QFrame[look="dropIndicator"] { background: @primary; border-radius: 1px; }
QFrame[divider="true"] { background: @divider; border: none; max-height: 1px; min-height: 1px; }

QLabel { background: transparent; }
QLabel[look="iconBadge"] { background: @secondaryContainer; border-radius: 12px; }
QLabel[look="emblem"] { background: @navy; border-radius: 12px; }
QFrame[look="emblemLarge"] { background: @navy; border-radius: 24px; }
QLabel[look="rankBadge"] { background: @secondaryContainer; color: @navy; border-radius: 18px;
    font-weight: 700; }
QLabel[role="headline"] { font-size: 22px; font-weight: 700; }
QLabel[role="headline"][tone="error"] { color: @error; }
QLabel[role="title"] { font-size: 18px; font-weight: 600; }
QLabel[role="muted"] { color: @onSurfaceVariant; }
QLabel[role="error"] { color: @error; }
QLabel[role="caption"] { font-size: 12px; color: @onSurfaceVariant; }

QToolButton { background: transparent; border: none; border-radius: 20px; padding: 8px; }
QToolButton:hover { background: rgba(26, 28, 32, 0.08); }
QToolButton:pressed { background: rgba(26, 28, 32, 0.14); }
QToolButton[look="plainBack"] { border: none; background: transparent; border-radius: 24px; }
QToolButton[look="plainBack"]:hover { background: rgba(0, 0, 0, 0.06); }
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
QMenu::item:selected { background: @menuSelected; }

QListView, QTreeView, QTableView { background: @surface; border: none;
    alternate-background-color: @surfaceDim; outline: none;
    selection-background-color: @primaryContainer; selection-color: @onPrimaryContainer; }
QListView[look="transparent"] { background: transparent; }
QListView[look="denseRows"] { background: transparent; }
QListView[look="denseRows"]::item { min-height: 36px; padding: 0;
    border-bottom: 1px solid @divider; }
QTableView[look="plainCells"]::item { padding: 0 12px; border: none; }
QListView[look="problemList"] { border: 1px solid @divider; border-radius: 12px;
    padding: 4px 8px; color: @error; }
QHeaderView::section { background: @surfaceDim; color: @onSurfaceVariant; border: none;
    border-bottom: 1px solid @divider; padding: 8px 12px; font-weight: 600; }

QLabel[role="accent"] { color: @primary; }
QLabel[role="success"] { color: @green; }
/* A sentence in place of a list: nothing there yet, or why it could not be read. */
QLabel[look="listMessage"] { color: @onSurfaceVariant; font-size: 15px; padding: 24px; }
QLabel[look="listDetail"] { font-size: 13px; color: @onSurfaceVariant; }
QLabel[look="listDetail"][struck="true"] { font-size: 12px; text-decoration: line-through; }
QLabel[look="stockBadge"] { font-size: 13px; color: @onSurfaceVariant; }
QLabel[look="stockBadge"][low="true"] { color: @amber; font-weight: 600; }
QLabel[role="ink"] { color: @ink; }
QLabel[look="statusChip"] { padding: 4px 10px; border-radius: 8px; font-size: 12px;
    font-weight: 600; }
QLabel[look="statusChip"][tone="success"] { background: @successContainer; color: @green; }
QLabel[look="statusChip"][tone="error"] { background: @errorContainer; color: @error; }

QProgressBar { border: none; background: @primaryContainer; border-radius: 2px;
    max-height: 4px; text-align: center; }
QProgressBar::chunk { background: @primary; border-radius: 2px; }
QCheckBox, QRadioButton { spacing: 10px; }

QWidget[textSize="micro"] { font-size: 11px; }
QWidget[textSize="caption"] { font-size: 12px; }
QWidget[textSize="small"] { font-size: 13px; }
QWidget[textSize="body"] { font-size: 15px; }
QWidget[textSize="large"] { font-size: 16px; }
QWidget[textSize="larger"] { font-size: 17px; }
QWidget[textSize="title"] { font-size: 18px; }
QWidget[textSize="figure"] { font-size: 20px; }
QWidget[textSize="headline"] { font-size: 22px; }
QWidget[textSize="display"] { font-size: 26px; }
QWidget[textSize="hero"] { font-size: 28px; }
QWidget[textWeight="medium"] { font-weight: 500; }
QWidget[textWeight="semibold"] { font-weight: 600; }
QWidget[textWeight="bold"] { font-weight: 700; }
)CSS"_s;

    // Order matters, as the replacement is plain text with no notion of where a token ends. A
    // token that begins with another token's full name stands before it: @onPrimaryContainer
    // before @onPrimary, @rowFocusEdge before @rowFocus, and @error last, after @errorContainer,
    // @errorSurface and @errorOutline. With @error first, "@errorContainer" would turn into a
    // colour followed by the word Container, which Qt cannot read. A new token needs a row here
    // that keeps this order, or its name stays in the sheet.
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
        {u"@backdrop"_s, kBackdrop},
        {u"@hover"_s, kHover},
        {u"@teal"_s, kTeal},
        {u"@amber"_s, kAmber},
        {u"@headerOrange"_s, kHeaderOrange},
        {u"@ink"_s, kInk},
        {u"@successContainer"_s, kSuccessContainer},
        {u"@errorContainer"_s, kErrorContainer},
        {u"@green"_s, kGreen},
        {u"@rowFocusEdge"_s, kRowFocusEdge},
        {u"@rowFocus"_s, kRowFocus},
        {u"@errorSurface"_s, kErrorSurface},
        {u"@errorOutline"_s, kErrorOutline},
        {u"@cardHover"_s, kCardHover},
        {u"@menuSelected"_s, kMenuSelected},
        {u"@receiptRule"_s, kReceiptRule},
        {u"@error"_s, kError},
    };
    // Replaces each occurrence, matching case. The status rules are added after this loop, so a
    // token written in them would stay unreplaced; they insert finished colours instead.
    for (const auto &[token, rgb] : colours)
        sheet.replace(token, css(rgb));

    // The update screen's status: a card tinted with its colour, and its words.
    const std::pair<QString, QRgb> statuses[] = {
        {u"unknown"_s, kOnSurfaceVariant}, {u"update"_s, kAmberDark}, {u"latest"_s, kGreen}};
    // Writes two rules per status. Dynamic properties are not inherited, so the card and each
    // label that should take the colour need their own status value; a value other than these
    // three gets no rule here.
    for (const auto &[status, rgb] : statuses) {
        // At 8 percent the alpha becomes 20 of 255, so the hex text starts with #14. The HexArgb
        // form is needed to keep it, as plain #rrggbb would make the card opaque.
        QColor faint = color(rgb);
        faint.setAlphaF(0.08);
        QColor edge = color(rgb);
        edge.setAlphaF(0.30);
        // The first arg() takes three strings and fills both %1 markers, %2 and %3 in one pass.
        // Each later arg() fills the lowest marker left, so the radius goes to %4 and the text
        // colour to %5; swapping those two calls would swap the values.
        sheet += u"QFrame[look=\"statusCard\"][status=\"%1\"] { background: %2; "
                 u"border: 1px solid %3; border-radius: %4px; }\n"
                 u"QLabel[status=\"%1\"] { color: %5; }\n"_s
                     .arg(status, faint.name(QColor::HexArgb), edge.name(QColor::HexArgb))
                     .arg(kCardRadius)
                     .arg(css(rgb));
    }
    return sheet;
}

} // namespace warmika
