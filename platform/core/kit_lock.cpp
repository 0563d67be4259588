// Recursive locks with an owner record for diagnostics.
#include "platform/kit_core.h"

#include <cstring>

int InitKitLock(KitLock* lock) {
    if (lock == nullptr) return 0;
    std::memset(lock, 0, sizeof(*lock));
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&lock->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    lock->initialised = 1;
    return 0;
}

int DeleteKitLock(KitLock* lock) {
    if (lock == nullptr || !lock->initialised) return 0;
    pthread_mutex_destroy(&lock->mutex);
    lock->initialised = 0;
    return 0;
}

int EnterKitLock(KitLock* lock, const char* module, int line) {
    if (lock == nullptr || !lock->initialised) return 0;
    pthread_mutex_lock(&lock->mutex);
    ++lock->depth;
    CopyStringBounded(lock->ownerModule, sizeof(lock->ownerModule), module != nullptr ? module : "");
    lock->ownerLine = line;
    lock->ownerThread = pthread_self();
    return 0;
}

int LeaveKitLock(KitLock* lock) {
    if (lock == nullptr || !lock->initialised) return 0;
    if (lock->depth > 0 && --lock->depth == 0) {
        lock->ownerModule[0] = '\0';
        lock->ownerLine = 0;
    }
    pthread_mutex_unlock(&lock->mutex);
    return 0;
}
