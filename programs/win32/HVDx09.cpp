/*
 * Hands the process entry to velderWinMain with this Direct3D 9 program's own two strings.
 */
#include "cVelderStartup.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    return velderWinMain(instance, commandLine, showCommand, L"HVDx09", L" for Dx9");
}
