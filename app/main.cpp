/*
 * Builds the application object and returns InitInstance's result as exit status.
 */
#include "CTartivoApp.h"

int main(int argc, char* argv[]) {
    CTartivoApp app(argc, argv);
    return app.InitInstance();
}
