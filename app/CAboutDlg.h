#pragma once

#include <QDialog>

// The About box (template 100): the application's icon, name and version, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    CAboutDlg();
};
