#pragma once
// The numbers of the window program's resources, shared by kestrovane.rc and the Win32 backend.
// The window icon has the lowest number, so it is the icon the program file shows.

#define KESTROVANE_ICON_WINDOW 1
#define KESTROVANE_ICON_TILE 2
