#pragma once

// The ids of the dialog templates, strings, icon, controls and commands. Controls carry their id
// as the dynamic property "controlId" and their symbol as objectName.

#define IDD_ABOUT_DIALOG 100
#define IDS_ABOUT_MENU 101
#define IDD_MAIN_DIALOG 102
#define IDI_APP_ICON 128
#define IDC_SORTED_LIST 1002
#define IDC_SORT_BUTTON 1003
#define IDC_INPUT_TEXT 1006
#define IDC_INPUT_CAPTION 1007
#define IDC_LIST_CAPTION 1008
#define IDM_ABOUT 0x0010

#define IDOK 1
#define IDC_STATIC (-1)

// Window commands of the system menu.
#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
