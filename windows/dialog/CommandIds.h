#pragma once

// Commands beyond the dialog templates' controls: the keyboard accelerators and the context
// menus. The file and clipboard commands take the numbers Windows programs commonly use.
#define IDR_ACCELERATORS 129
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_EDIT_COPY 0xE122
#define ID_HELP_ABOUT 0xE140
#define ID_DROP_REPEATS 32771
#define ID_NUMERIC_ORDER 32772
