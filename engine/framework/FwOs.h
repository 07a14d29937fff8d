#pragma once
// Operating-system services of the framework: the performance counter, the processor's facts and the
// window message that ends the loop.
#include "ZeTypes.h"

#include <vector>

u64 fwOsCounter();
/// Counter ticks per second; never 0.
u64 fwOsCounterFrequency();
u32 fwOsLogicalProcessorCount();
/// The registry's processor name of the first processor into `buffer` (at most `size` − 1 characters,
/// always terminated); empty when the value is missing.
void fwOsProcessorName(char* buffer, u32 size);
/// Sends the destroy message to a window (null is ignored).
void fwOsSendDestroy(void* window);
/// Sets the mouse cursor to the system's not-allowed cursor.
void fwOsSetNotAllowedCursor();
/// A 64-bit FNV-1a hash of the Windows account's SID text, followed by the machine id (MachineGuid) when the
/// SID is the one every account has under Wine; never 0 (1 when the SID cannot be read).
u64 fwOsAccountId();
/// Protects `size` bytes with the system's data protection, bound to the account; false on failure.
bool fwOsProtect(const void* data, u32 size, std::vector<u8>& out);
/// The plain form of data that `fwOsProtect` made; false when it was changed or cut.
bool fwOsUnprotect(const void* data, u32 size, std::vector<u8>& out);
/// Bytes free for the caller on the volume of `folder`; 0 when it cannot be asked.
u64 fwOsFreeDiskSpace(const char* folder);
/// A modal box over the main window with a title, a text and two buttons; 0 for the first, 1 for the second
/// or a closed box.
u32 fwOsTwoButtonDialog(const wchar_t* title, const wchar_t* text, const wchar_t* first,
                        const wchar_t* second);
/// The Windows account's name into `buffer` (at most `size` - 1 characters, always terminated); false when
/// it cannot be read.
bool fwOsAccountName(char* buffer, u32 size);
/// The user's default language id (primary language in bits 0-9, sub-language above).
u16 fwOsUserLanguage();
/// The nation of the user's location (the system's geographic id, -1 when unknown) and its two-letter
/// ISO 3166 code into `iso` (empty when unknown).
s32 fwOsUserNation(char (&iso)[3]);
/// The program's own path into `path` (at most `size` - 1 units, always terminated); false when it cannot
/// be read.
bool fwOsProgramPath(wchar_t* path, u32 size);
/// Starts a program from `commandLine` in the working folder `folder` without waiting for it; false when it
/// did not start.
bool fwOsStartProgram(const wchar_t* commandLine, const wchar_t* folder);
/// `size` bytes from the system's random generator; false when it gives none (the bytes are then zero).
bool fwOsRandomBytes(void* out, u32 size);
/// The IPv4 address (host order) of the first network interface other than loopback that is up; 0 when
/// none is.
u32 fwOsNetworkAddress();
