/*
 * Builds named counting semaphores from a table of records guarded by one mutex, with one
 * condition variable for all of them. create and open attach a handle to a record, wait and
 * release move its count between 0 and its maximum, and close deletes the record along with its
 * last handle.
 */
#include "ZeSemaphore.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

// Names are known within the process: each name maps to one record that lives while a handle holds it.
namespace {

struct Record {
    std::string mName;
    s32 mCount;
    s32 mMaximum;
    u32 mHandles;
};

// Allocated once and never deleted, so a semaphore closed by a static destructor at exit still
// finds it.
std::mutex& namesLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& countChanged() {
    static std::condition_variable* changed = new std::condition_variable;
    return *changed;
}

std::map<std::string, Record*>& names() {
    static auto* table = new std::map<std::string, Record*>;
    return *table;
}

Record* recordOf(void* handle) { return static_cast<Record*>(handle); }

}  // namespace

bool ZeSemaphore::create(const char* name, s32 initial, s32 maximum) {
    // close takes the same non-recursive mutex, so it has to run before the lock below.
    close();
    if (!name || maximum <= 0 || initial < 0 || initial > maximum)
        return false;
    std::lock_guard<std::mutex> lock(namesLock());
    // A new name gets a null entry here; an existing record keeps its count and maximum, and the
    // arguments are ignored.
    Record*& record = names()[name];
    if (!record)
        record = new Record{name, initial, maximum, 0};
    ++record->mHandles;
    mpHandle = record;
    return true;
}

bool ZeSemaphore::open(const char* name) {
    close();
    if (!name)
        return false;
    std::lock_guard<std::mutex> lock(namesLock());
    const auto found = names().find(name);
    if (found == names().end())
        return false;
    ++found->second->mHandles;
    mpHandle = found->second;
    return true;
}

bool ZeSemaphore::wait(u32 milliseconds) {
    if (!mpHandle)
        return false;
    Record* record = recordOf(mpHandle);
    std::unique_lock<std::mutex> lock(namesLock());
    const auto free = [record] { return record->mCount > 0; };
    if (milliseconds == kInfinite)
        countChanged().wait(lock, free);
    else if (!countChanged().wait_for(lock, std::chrono::milliseconds(milliseconds), free))
        return false;
    --record->mCount;
    return true;
}

bool ZeSemaphore::release() {
    if (!mpHandle)
        return false;
    {
        std::lock_guard<std::mutex> lock(namesLock());
        Record* record = recordOf(mpHandle);
        if (record->mCount >= record->mMaximum)
            return false;
        ++record->mCount;
    }
    // One condition variable serves every name, so waking a single thread could pick a waiter of
    // another semaphore and leave the right one asleep.
    countChanged().notify_all();
    return true;
}

void ZeSemaphore::close() {
    if (!mpHandle)
        return;
    std::lock_guard<std::mutex> lock(namesLock());
    Record* record = recordOf(mpHandle);
    mpHandle = nullptr;
    if (--record->mHandles == 0) {
        // The key is read from the record, so the entry goes before the record does.
        names().erase(record->mName);
        delete record;
    }
}
