// Table validation at open: after it, lookups, searches and the in-memory tree walk follow offsets
// without checking each one again.
#include "platform/archive/internal/archive_validation.h"

#include "platform/archive/archive_format.h"
#include "platform/core/kit_core.h"

#include <algorithm>
#include <cstring>

namespace {

// Where the zero bytes of the table region lie, for stored names that run far. A record's own length
// bounds the search for its name's zero, but records may overlap: entries naming different offsets of
// one long stretch without a zero would each search it again. So the first name that runs past a short
// look has the region indexed in one pass, by blocks, each with the offset of the first zero at or after
// its start; from then on every search reads at most one block.
class ZeroIndex {
  public:
    ZeroIndex(const std::uint8_t* region, std::uint64_t size) : region_(region), size_(size) {}
    ~ZeroIndex() { FreeKitMemory(firstZero_); }
    ZeroIndex(const ZeroIndex&) = delete;
    ZeroIndex& operator=(const ZeroIndex&) = delete;

    // Whether a zero lies in [from, limit), limit at most the region's size.
    bool ZeroWithin(std::uint64_t from, std::uint64_t limit) {
        if (from >= limit) return false;
        if (firstZero_ == nullptr) {
            // Names as real archives have them end within the short look.
            const std::uint64_t look = std::min(limit, from + kShortLook);
            if (Find(from, look)) return true;
            if (look == limit) return false;
            // Without memory for the index the answer is the same, only slower.
            if (!Build()) return Find(look, limit);
        }
        const std::uint64_t blockEnd = std::min(limit, (from / kBlock + 1) * kBlock);
        if (Find(from, blockEnd)) return true;
        return blockEnd < limit && firstZero_[blockEnd / kBlock] < limit;
    }

  private:
    static constexpr std::uint64_t kBlock = 64;
    static constexpr std::uint64_t kShortLook = 256;

    bool Find(std::uint64_t from, std::uint64_t limit) const {
        return std::memchr(region_ + from, 0, static_cast<std::size_t>(limit - from)) != nullptr;
    }

    bool Build() {
        if (tried_) return false;
        tried_ = true;
        const std::uint64_t blocks = (size_ + kBlock - 1) / kBlock;
        firstZero_ = static_cast<std::uint32_t*>(AllocateKitMemory(
            static_cast<std::size_t>(blocks) * sizeof(std::uint32_t), kArchiveModuleName, __LINE__));
        if (firstZero_ == nullptr) return false;
        // From the end back, each block holds its own first zero or the one after it. Offsets fit: the
        // region's size is a 32-bit value.
        std::uint64_t next = size_;
        for (std::uint64_t block = blocks; block-- > 0;) {
            const std::uint64_t start = block * kBlock;
            const std::uint64_t zero = FirstZeroInBlock(start, std::min(size_, start + kBlock));
            if (zero != kNone) next = zero;
            firstZero_[block] = static_cast<std::uint32_t>(next);
        }
        return true;
    }

    // Eight bytes at a time: a byte's flag is set when it is zero, and the lowest flag is always a zero
    // byte (a false flag can only come after a zero byte).
    std::uint64_t FirstZeroInBlock(std::uint64_t start, std::uint64_t end) const {
        std::uint64_t at = start;
        for (; at + 8 <= end; at += 8) {
            const std::uint64_t word = LoadLe64(region_ + at);
            const std::uint64_t flags = (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
            if (flags != 0) return at + static_cast<std::uint64_t>(__builtin_ctzll(flags) / 8);
        }
        for (; at < end; ++at) {
            if (region_[at] == 0) return at;
        }
        return kNone;
    }

    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    const std::uint8_t* region_;
    std::uint64_t size_;
    std::uint32_t* firstZero_ = nullptr; // per block of kBlock bytes, once built
    bool tried_ = false;
};

struct Scratch {
    std::uint8_t* visited = nullptr;    // one bit per byte offset of the directory table
    std::uint32_t* order = nullptr;     // directories in the order they were reached
    std::uint8_t* namesFound = nullptr; // one bit per byte offset of the table region: a name record checked
    ~Scratch() {
        FreeKitMemory(visited);
        FreeKitMemory(order);
        FreeKitMemory(namesFound);
    }
};

bool Visited(const std::uint8_t* bits, std::uint32_t offset) {
    return (bits[offset >> 3] >> (offset & 7)) & 1u;
}
void MarkVisited(std::uint8_t* bits, std::uint32_t offset) {
    bits[offset >> 3] = static_cast<std::uint8_t>(bits[offset >> 3] | (1u << (offset & 7)));
}

bool NameRecordFits(const ArchiveContext* context, ZeroIndex* zeros, std::uint32_t nameOffset) {
    const std::uint64_t size = context->tableSize;
    if (static_cast<std::uint64_t>(nameOffset) + 4 > size) return false;
    const std::uint8_t* record = context->nameTable + nameOffset;
    const std::uint64_t units = LoadLe16(record);
    const std::uint64_t storedName = static_cast<std::uint64_t>(nameOffset) + 4 + units * 4;
    if (units == 0 || storedName > size) return false;
    // The stored name is as long as its upper-case form, which ends in at least one zero byte within
    // its units: its own terminator lies within as many bytes. Searching no further keeps the check of
    // a table whose entries all name one record linear in the table's size.
    const std::uint64_t bound = std::min<std::uint64_t>(units * 4, size - storedName);
    return zeros->ZeroWithin(storedName, storedName + bound);
}

// Entries may share a name record, so each record is checked once: a table whose every entry names
// one record of the largest length then costs no more than a table of as many short names.
bool NameRecordChecked(const ArchiveContext* context, std::uint8_t* namesFound, ZeroIndex* zeros,
                       std::uint32_t nameOffset) {
    if (nameOffset >= context->tableSize) return false;
    if (Visited(namesFound, nameOffset)) return true;
    if (!NameRecordFits(context, zeros, nameOffset)) return false;
    MarkVisited(namesFound, nameOffset);
    return true;
}

bool StoredBytesFit(const ArchiveContext* context, const ArchiveFileEntry& entry) {
    const std::uint64_t stored =
        entry.compressedSize != kArchiveStoredPlain ? entry.compressedSize : entry.dataSize;
    if (stored == 0) return true;
    const std::uint64_t start = static_cast<std::uint64_t>(context->dataStart) + entry.dataAddress;
    if (start + stored > context->archiveSize) return false;
    // Stored bytes inside the table region would be deciphered over the tables being walked.
    const std::uint64_t tableStart = context->tableOffset;
    const std::uint64_t tableEnd = tableStart + context->tableSize;
    return start + stored <= tableStart || start >= tableEnd;
}

} // namespace

int ValidateArchiveTables(const ArchiveContext* context) {
    const std::uint64_t tableSize = context->tableSize;
    if (tableSize == 0 || context->tableRegion == nullptr) return -1;
    if (context->fileTableOffset > tableSize) return -1;
    if (static_cast<std::uint64_t>(context->directoryTableOffset) + kArchiveDirectoryRecordSize > tableSize)
        return -1;
    const std::uint64_t fileTableLength = tableSize - context->fileTableOffset;
    const std::uint64_t directoryTableLength = tableSize - context->directoryTableOffset;
    const std::size_t entrySize = ArchiveEntrySize(context->version);
    const std::uint64_t entryLimit = fileTableLength / entrySize;
    // Every directory but the root is reached through a directory entry, each at most once.
    const std::uint64_t directoryLimit = entryLimit + 1;

    Scratch scratch;
    ZeroIndex zeros(context->nameTable, tableSize);
    scratch.visited = static_cast<std::uint8_t*>(AllocateKitMemory(
        static_cast<std::size_t>(directoryTableLength / 8 + 1), kArchiveModuleName, __LINE__));
    scratch.order = static_cast<std::uint32_t*>(AllocateKitMemory(
        static_cast<std::size_t>(directoryLimit) * sizeof(std::uint32_t), kArchiveModuleName, __LINE__));
    scratch.namesFound = static_cast<std::uint8_t*>(
        AllocateKitMemory(static_cast<std::size_t>(tableSize / 8 + 1), kArchiveModuleName, __LINE__));
    if (scratch.visited == nullptr || scratch.order == nullptr || scratch.namesFound == nullptr) return -2;
    FillBytes(scratch.visited, 0, static_cast<std::size_t>(directoryTableLength / 8 + 1));
    FillBytes(scratch.namesFound, 0, static_cast<std::size_t>(tableSize / 8 + 1));

    std::uint64_t reached = 0;
    std::uint64_t entriesSeen = 0;
    scratch.order[reached++] = 0;
    MarkVisited(scratch.visited, 0);
    // Directories are reached level by level; levelEnd marks where the level being read stops.
    std::uint64_t levelEnd = 1;
    int depth = 0;
    for (std::uint64_t next = 0; next < reached; ++next) {
        if (next == levelEnd) {
            levelEnd = reached;
            if (++depth > kArchiveMaxDirectoryDepth) return -1;
        }
        const std::uint8_t* directory = context->directoryTable + scratch.order[next];
        const ArchiveDirectoryRecord record = LoadArchiveDirectoryRecord(directory);
        if (record.entryCount == 0) continue;
        entriesSeen += record.entryCount;
        if (entriesSeen > entryLimit) return -1; // entries shared between directories
        if (static_cast<std::uint64_t>(record.firstEntryOffset) +
                static_cast<std::uint64_t>(record.entryCount) * entrySize >
            fileTableLength)
            return -1;
        for (std::uint32_t i = 0; i < record.entryCount; ++i) {
            const std::uint8_t* bytes =
                context->fileTable + record.firstEntryOffset + std::size_t{i} * entrySize;
            const ArchiveFileEntry entry = LoadArchiveFileEntry(bytes, context->version);
            if (!NameRecordChecked(context, scratch.namesFound, &zeros, entry.nameOffset)) return -1;
            if ((entry.attributes & kArchiveDirectoryAttribute) == 0) {
                if (!StoredBytesFit(context, entry)) return -1;
                continue;
            }
            if (static_cast<std::uint64_t>(entry.dataAddress) + kArchiveDirectoryRecordSize >
                directoryTableLength)
                return -1;
            if (Visited(scratch.visited, entry.dataAddress))
                return -1; // a cycle, or a directory listed twice
            if (reached >= directoryLimit) return -1;
            MarkVisited(scratch.visited, entry.dataAddress);
            scratch.order[reached++] = entry.dataAddress;
        }
    }
    // ".." may only lead to a directory that was itself checked.
    for (std::uint64_t i = 0; i < reached; ++i) {
        const ArchiveDirectoryRecord record =
            LoadArchiveDirectoryRecord(context->directoryTable + scratch.order[i]);
        if (record.parentOffset == kArchiveNoParent) continue;
        if (record.parentOffset >= directoryTableLength || !Visited(scratch.visited, record.parentOffset))
            return -1;
    }
    return 0;
}
