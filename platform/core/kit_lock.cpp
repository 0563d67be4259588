// Recursive locks with an owner record for diagnostics.
#include <pthread.h>

#include <cstring>
#include <new>

#include "platform/core/kit_core.h"

// The owner fields are written only while the mutex is held. depth counts nested entries by the
// holding thread, so the owner record is cleared only by the outermost leave. ownerModule holds at
// most 255 bytes of the module name.
struct KitLock {
    pthread_mutex_t mutex;
    char ownerModule[256];
    int ownerLine;
    pthread_t ownerThread;
    int depth;
};

// A null lock pointer makes nothing and still returns 0.
int InitKitLock(KitLock** lock) {
    if (lock == nullptr) return 0;
    *lock = new (std::nothrow) KitLock{};
    if (*lock == nullptr) return -1;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The recursive type lets a thread that already holds the lock enter it again, which
    // EnterKitLock promises. A default mutex would block that thread on itself.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&(*lock)->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    return 0;
}

int DeleteKitLock(KitLock** lock) {
    if (lock == nullptr || *lock == nullptr) return 0;
    pthread_mutex_destroy(&(*lock)->mutex);
    delete *lock;
    *lock = nullptr;
    return 0;
}

int EnterKitLock(KitLock* lock, const char* module, int line) {
    if (lock == nullptr) return 0;
    pthread_mutex_lock(&lock->mutex);
    // Every nested entry overwrites the owner record, so it names the latest entering caller, not
    // the first.
    ++lock->depth;
    CopyStringBounded(lock->ownerModule, sizeof(lock->ownerModule), module != nullptr ? module : "");
    lock->ownerLine = line;
    lock->ownerThread = pthread_self();
    return 0;
}

int LeaveKitLock(KitLock* lock) {
    if (lock == nullptr) return 0;
    // Only the leave that brings depth to 0 clears the module and line. ownerThread keeps its last
    // value. Clearing happens before the unlock, while the fields are still guarded.
    if (lock->depth > 0 && --lock->depth == 0) {
        lock->ownerModule[0] = '\0';
        lock->ownerLine = 0;
    }
    pthread_mutex_unlock(&lock->mutex);
    return 0;
}

const char* KitLockOwnerModule(const KitLock* lock) {
    return lock != nullptr ? lock->ownerModule : "";
}

int KitLockOwnerLine(const KitLock* lock) {
    return lock != nullptr ? lock->ownerLine : 0;
}
