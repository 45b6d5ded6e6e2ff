/*
 * Runs the application object and returns its result as exit code.
 */
#include "CTartivoApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    CTartivoApp theApp;
    return theApp.Run(instance);
}
