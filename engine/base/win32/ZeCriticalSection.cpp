/*
 * Keeps a Windows critical section in the object's own bytes, from constructor to destructor. A
 * thread may enter it again, and must leave once for each entry.
 */
#include "ZeCriticalSection.h"

#include <windows.h>

// The build stops if the system's structure outgrows these limits.
static_assert(sizeof(CRITICAL_SECTION) <= 40 && alignof(CRITICAL_SECTION) <= 8);

static CRITICAL_SECTION* section(unsigned char* storage) {
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

ZeCriticalSection::ZeCriticalSection() { InitializeCriticalSection(section(mStorage)); }

ZeCriticalSection::~ZeCriticalSection() { DeleteCriticalSection(section(mStorage)); }

void ZeCriticalSection::enter() { EnterCriticalSection(section(mStorage)); }

void ZeCriticalSection::leave() { LeaveCriticalSection(section(mStorage)); }

bool ZeCriticalSection::tryEnter() { return TryEnterCriticalSection(section(mStorage)) != 0; }
