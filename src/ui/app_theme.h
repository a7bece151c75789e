#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace warmika {

// The program's one light theme: palette, fonts and a style sheet over the
// Fusion style, all derived from the navy seed colour.
//
// Widgets pick a look through dynamic properties the style sheet knows:
//   QPushButton  "variant": (none) filled primary, "outlined", "text", "tonal",
//                "danger" (filled red); "chip" = true for a checkable choice chip;
//                "tone": "danger" (red text).
//                "look": "menuEntry" (a tall row of a menu), "segment" and
//                "methodSegment" (one part of a segmented choice; "edge":
//                "first" or "last"), "field" (a chooser drawn as a text
//                field), "cardEntry", "drawerEntry", "pickerRow",
//                "cartSummary", "actionTile" (an outlined tile with its own
//                row), "amountChip" (a round outlined amount), "rowAction"
//                (a low text button beside a row's text).
//   QToolButton  "variant": "onDark" for white icons on the navy bar;
//                "look": "plainBack".
//   QFrame       "card" = true: white, radius 16, thin grey border; "alert":
//                the same in a faint red. "look": "productTile" (with the
//                labels "tileName", "tileStruckPrice", "tilePrice"
//                ["discounted"], "tileStock" ["low"], each ["compact"]),
//                "bottomBar", "selectableRow", "emblemLarge", "rule",
//                "dashedRule", "dropIndicator", "statusCard" ["status"].
//   QLineEdit &c "error" = true: red border.
//   QLabel       "role": "headline" ("tone": "error" in red), "title",
//                "muted", "error", "caption", "accent" (the primary colour),
//                "ink"; "look": "iconBadge" (a tinted rounded square behind an
//                icon), "chevronBadge" ["active"], "rankBadge", "emblem",
//                "statusChip" ("tone": "success" or "error"), "stockBadge"
//                ["low"], "listDetail" ["struck"], "listMessage", "mono" (a
//                receipt's lines).
//   QListView    "look": "transparent" (the list shows the page behind it),
//                "denseRows", "problemList" (red rows in a thin frame).
//   QTableView   "look": "plainCells".
//   any widget   "look": "backdrop", "dimBackdrop", "scrim", "drawer",
//                "drawerHeader" (backgrounds);
//                "textSize": "micro" 11, "caption" 12, "small" 13, "body" 15,
//                "large" 16, "larger" 17, "title" 18, "figure" 20,
//                "headline" 22, "display" 26, "hero" 28 (pixels);
//                "textWeight": "medium", "semibold", "bold". The type scale
//                wins over a role's own size.
// Set them before the widget is shown, or call AppTheme::setProperty, which
// re-applies the style.
class AppTheme
{
public:
    // Seed and secondary colour: the title bar and strong accents.
    static constexpr QRgb kNavy = 0xFF0E2A4A;
    // The main action of a screen (PrimaryButton).
    static constexpr QRgb kGreen = 0xFF1B8A4A;
    static constexpr QRgb kPrimary = 0xFF36618E;
    static constexpr QRgb kOnPrimary = 0xFFFFFFFF;
    static constexpr QRgb kPrimaryContainer = 0xFFD3E4FF;
    static constexpr QRgb kOnPrimaryContainer = 0xFF001C38;
    static constexpr QRgb kSecondaryContainer = 0xFFD8E2F1;
    static constexpr QRgb kError = 0xFFBA1A1A;
    static constexpr QRgb kErrorContainer = 0xFFFFDAD6;
    static constexpr QRgb kOnErrorContainer = 0xFF410002;
    // Behind a "done" or "on" mark.
    static constexpr QRgb kSuccessContainer = 0xFFDDF3E4;
    // A card that tells of money owed: a faint red with a red edge.
    static constexpr QRgb kErrorSurface = 0xFFFFF4F2;
    static constexpr QRgb kErrorOutline = 0xFFF6D5D0;
    static constexpr QRgb kSurface = 0xFFFFFFFF;
    static constexpr QRgb kSurfaceDim = 0xFFF3F5F9;
    static constexpr QRgb kOnSurface = 0xFF1A1C20;
    static constexpr QRgb kOnSurfaceVariant = 0xFF44474E;
    static constexpr QRgb kOutline = 0xFF74777F;
    // Dividers and card borders.
    static constexpr QRgb kDivider = 0xFFE0E3E8;
    static constexpr QRgb kInverseSurface = 0xFF2E3136;
    // Behind the counter and the pages drawn on a tint, and a field's hover.
    static constexpr QRgb kBackdrop = 0xFFF7F8FB;
    // Under the pointer: chips, segments.
    static constexpr QRgb kHover = 0xFFF1F3F7;
    // A card under the pointer, and a menu's chosen item (a pressed card).
    static constexpr QRgb kCardHover = 0xFFF6F8FB;
    static constexpr QRgb kMenuSelected = 0xFFEEF1F6;
    // The lines between the rows of a printed table.
    static constexpr QRgb kTableRule = 0xFFB8BCC4;
    // The dashed lines between a receipt's parts.
    static constexpr QRgb kReceiptRule = 0xFF9AA0A8;
    // The row the keyboard is on in a list.
    static constexpr QRgb kRowFocus = 0xFFE8EEF6;
    static constexpr QRgb kRowFocusEdge = 0xFFB9CBE2;
    // The owner's drawer: its orange head, and the black of its words.
    static constexpr QRgb kHeaderOrange = 0xFFFF9800;
    static constexpr QRgb kInk = 0xFF000000;
    // Warnings: low stock, an update that waits.
    static constexpr QRgb kAmber = 0xFFD97706;
    static constexpr QRgb kAmberDark = 0xFFB45309;
    // A warning that asks to stop and read.
    static constexpr QRgb kOrange = 0xFFF57C00;
    // The ways of payment in the sales history.
    static constexpr QRgb kMethodCash = 0xFF16A34A;
    static constexpr QRgb kMethodQris = 0xFF7C3AED;
    static constexpr QRgb kMethodTransfer = 0xFF0369A1;
    static constexpr QRgb kMethodCard = 0xFFB45309;
    static constexpr QRgb kMethodCredit = 0xFFDC2626;
    // Stock in and out on the stock card; the teal is also a tile's price.
    static constexpr QRgb kTeal = 0xFF0F9D82;
    static constexpr QRgb kRed = 0xFFDC2626;

    static constexpr int kButtonRadius = 12;
    static constexpr int kFieldRadius = 12;
    static constexpr int kCardRadius = 16;
    static constexpr int kOverlayRadius = 20;
    static constexpr int kButtonMinHeight = 48;

    // Registers Roboto and the Material Icons font from the program's
    // resources. Safe to call more than once.
    static void loadFonts();

    // AppTheme.light: style, palette, default font, style sheet and the focus
    // ring (FocusRing).
    static void applyLight(QApplication &app);
    static QString lightStyleSheet();

    static QColor color(QRgb rgb) { return QColor::fromRgba(rgb); }
    // The faint wash a row or card drawn by hand takes under the pointer,
    // and the stronger one while pressed.
    static QColor hoverWash() { return QColor(26, 28, 32, 10); }
    static QColor pressWash() { return QColor(26, 28, 32, 20); }
    // The body font at the given pixel size and weight.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    static QString fontFamily();

    // Sets a dynamic style property and re-polishes the widget so the change
    // shows at once.
    static void setProperty(QWidget *widget, const char *name, const QVariant &value);
};

} // namespace warmika
