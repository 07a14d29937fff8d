/*
 * Wraps a recursive POSIX mutex built in place in the object's own storage; the owning thread may
 * enter again and must leave as many times as it entered.
 */
#include "ZeCriticalSection.h"

#include <pthread.h>

static_assert(sizeof(pthread_mutex_t) <= 40 && alignof(pthread_mutex_t) <= 8);

static pthread_mutex_t* mutexOf(unsigned char* storage) {
    return reinterpret_cast<pthread_mutex_t*>(storage);
}

ZeCriticalSection::ZeCriticalSection() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutexOf(mStorage), &attr);
    pthread_mutexattr_destroy(&attr);
}

ZeCriticalSection::~ZeCriticalSection() { pthread_mutex_destroy(mutexOf(mStorage)); }

void ZeCriticalSection::enter() { pthread_mutex_lock(mutexOf(mStorage)); }

void ZeCriticalSection::leave() { pthread_mutex_unlock(mutexOf(mStorage)); }

// Does not block, and succeeds again for the thread that already owns the mutex.
bool ZeCriticalSection::tryEnter() { return pthread_mutex_trylock(mutexOf(mStorage)) == 0; }
