// The kit's tracked heap: every block carries a small header so that frees can be counted and tests
// can ask how many blocks are still out, or make allocation fail on purpose.
#include "platform/core/kit_core.h"

#include <atomic>
#include <cstdlib>

namespace {

struct BlockHeader {
    std::size_t size;
    const char* module;
    int line;
};

// Keeps the user's part of a block aligned as malloc would.
constexpr std::size_t kHeaderSpace = (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) /
                                     alignof(std::max_align_t) * alignof(std::max_align_t);

std::atomic<long> g_blockCount{0};
std::atomic<long> g_failAfter{-1};

bool TakeAllocationAllowance() {
    long left = g_failAfter.load();
    while (left >= 0) {
        if (left == 0) return false;
        if (g_failAfter.compare_exchange_weak(left, left - 1)) return true;
    }
    return true;
}

} // namespace

void* AllocateKitMemory(std::size_t size, const char* module, int line) {
    if (size > static_cast<std::size_t>(-1) - kHeaderSpace) return nullptr;
    if (!TakeAllocationAllowance()) return nullptr;
    void* raw = std::malloc(kHeaderSpace + (size == 0 ? 1 : size));
    if (raw == nullptr) return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(raw);
    header->size = size;
    header->module = module;
    header->line = line;
    ++g_blockCount;
    return static_cast<unsigned char*>(raw) + kHeaderSpace;
}

int FreeKitMemory(void* block) {
    if (block == nullptr) return 0;
    std::free(static_cast<unsigned char*>(block) - kHeaderSpace);
    --g_blockCount;
    return 0;
}

long KitMemoryBlockCount() {
    return g_blockCount.load();
}

void KitMemoryFailAfter(long allocations) {
    g_failAfter.store(allocations < 0 ? -1 : allocations);
}
