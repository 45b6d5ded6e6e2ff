#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>

// The application object: starts the main dialog, runs it modally and ends when it closes.
class CTartivoApp : public QApplication {
    Q_OBJECT

public:
    CTartivoApp(int& argc, char** argv);

    // Runs the application; the return value is the process's exit code.
    int InitInstance();

    // The application's resources by id: icon 128 and string 101. Unknown ids give an empty
    // icon or string.
    static QIcon LoadIcon(int id);
    static QString LoadString(int id);
};
