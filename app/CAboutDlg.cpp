/*
 * Builds a fixed-size box whose geometry comes from rectangles in dialog units. The font is set
 * first, the units are measured from it, and the window and its controls are then placed in the
 * resulting pixels. The controls are children of the dialog, which deletes them, and a click on OK
 * ends it through accept().
 */
#include "CAboutDlg.h"

#include "CTartivoApp.h"
#include "DialogUnits.h"
#include "ResourceIds.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Template 100, in dialog units; left to right.
constexpr QSize dialogSize(235, 55);
constexpr QPoint iconPosition(11, 17);
constexpr QRect versionTextRect(40, 10, 119, 8);
constexpr QRect okButtonRect(178, 7, 50, 16);
// An icon control takes the size of the icon it shows.
constexpr int iconPixels = 32;

// "MS Shell Dlg" 8 pt: the desktop's substitute for that face stands in for it.
QFont aboutFont() {
    QFont font(QStringLiteral("MS Shell Dlg"));
    font.setPointSize(8);
    return font;
}

} // namespace

CAboutDlg::CAboutDlg() : QDialog(nullptr) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The rectangles are placed from the left edge without mirroring, so the direction is fixed
    // here and not taken from the application.
    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(QStringLiteral("About KORVAN Tartivo"));
    setFont(aboutFont());

    // Must come after setFont(): the units are measured once, and a later font change would not
    // move or resize anything.
    const DialogUnits units(font());
    setFixedSize(units.toPixels(dialogSize));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IDC_STATIC_ICON"));
    icon->setProperty("controlId", IDC_STATIC);
    icon->setPixmap(CTartivoApp::LoadIcon(IDI_APP_ICON).pixmap(iconPixels, iconPixels));
    // Only the position scales with the font; the size stays 32 by 32 pixels.
    icon->setGeometry(
        QRect(QPoint(units.toPixelsX(iconPosition.x()), units.toPixelsY(iconPosition.y())),
              QSize(iconPixels, iconPixels)));

    auto* version = new QLabel(QStringLiteral("KORVAN Tartivo Version 1.0"), this);
    version->setObjectName(QStringLiteral("IDC_STATIC_VERSION"));
    version->setProperty("controlId", IDC_STATIC);
    version->setTextFormat(Qt::PlainText);
    version->setGeometry(units.toPixels(versionTextRect));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setProperty("controlId", IDOK);
    // Enter then presses OK.
    ok->setDefault(true);
    ok->setGeometry(units.toPixels(okButtonRect));
    ok->setFocus(Qt::OtherFocusReason);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
