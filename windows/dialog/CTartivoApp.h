#pragma once

#include <windows.h>

// The application: common controls, the Urdu font loaded for this process alone, and the main
// dialog, run until it closes.
class CTartivoApp {
public:
    int Run(HINSTANCE instance);
};
