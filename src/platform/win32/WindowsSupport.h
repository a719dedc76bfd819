// The one door to <windows.h> for the Win32 port and the widget layer's
// Win32 backend: lean, and without the min/max macros that break std::min
// and friends. Only files of this folder and of src/gui/win32 include it.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The Restart Manager's types; its functions are loaded at run time
// (RestartManager.cpp), never imported.
#include <restartmanager.h>
