#include "CTartivoApp.h"

#include "CTartivoDlg.h"
#include "ResourceIds.h"

CTartivoApp::CTartivoApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CTartivoApp::InitInstance() {
    // The common controls and the control container need no set-up here: constructing the
    // QApplication has loaded every widget class.

    // The settings key: nothing is ever stored under it.
    setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    // Lets the desktop pair the window with its menu entry and icon.
    setDesktopFileName(QStringLiteral("org.korvan.Tartivo"));
    setWindowIcon(LoadIcon(IDI_APP_ICON));

    CTartivoDlg dlg;
    // `tartivo FILE`, as a file manager starts it for "Open with": the dialog opens with the
    // file's words, or with a message saying why it could not take them. The file is read in
    // the background and taken once the dialog runs.
    const QStringList args = arguments();
    if (args.size() > 1)
        dlg.OpenWordFile(args.at(1));
    dlg.exec();
    return 0;
}

QIcon CTartivoApp::LoadIcon(int id) {
    QIcon icon;
    if (id == IDI_APP_ICON) {
        for (const int size : {16, 32, 48})
            icon.addFile(QStringLiteral(":/icons/tartivo-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QString CTartivoApp::LoadString(int id) {
    if (id == IDS_ABOUT_MENU)
        return QStringLiteral("&About KORVAN Tartivo...");
    return {};
}
