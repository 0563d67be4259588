// Character-set aware string operations. Paths and text from callers follow the kit's character set;
// archive names follow their archive's code, which callers pass explicitly.
#include "platform/core/kit_core.h"

#include <cstring>

namespace {

// 0 until SetKitCharSet runs. IsLeadByte treats 0 like code 1.
int g_kitCharSet = 0;

} // namespace

int GetKitCharSet() {
    return g_kitCharSet;
}

void SetKitCharSet(int code) {
    g_kitCharSet = code;
}

int KnownCharSetFromCodePage(unsigned codePage) {
    switch (codePage) {
    case 932:
        return 1;
    case 949:
        return 2;
    case 950:
        return 3;
    case 936:
        return 4;
    default:
        return 0;
    }
}

int KitCharSetFromCodePage(unsigned codePage) {
    const int code = KnownCharSetFromCodePage(codePage);
    // Unknown code pages fall back to 1. For example, 1252 maps to 0 and then to 1.
    return code != 0 ? code : 1;
}

int IsLeadByte(unsigned char byte, int charSetCode) {
    // Only codes 2 to 4 take every byte from 0x80 as a lead byte. Every other value, negative or
    // out of range included, uses the 0x81-0x9F and 0xE0-0xFC ranges.
    if (charSetCode >= 2 && charSetCode <= 4) return byte >= 0x80 ? 1 : 0;
    return ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) ? 1 : 0;
}

// The walk always starts at the beginning, because a byte's role depends on every byte before it.
// With code 1 and the bytes 82 A0 41, position 0 gives 1, position 1 gives 2, position 2 gives 0,
// and position 3, the terminator, gives -1.
int ClassifyBytePosition(const char* text, int position, int charSetCode) {
    if (text == nullptr || position < 0) return -1;
    int i = 0;
    while (text[i] != '\0') {
        // A lead byte directly before the terminator stands alone.
        const bool pair = IsLeadByte(static_cast<unsigned char>(text[i]), charSetCode) && text[i + 1] != '\0';
        if (pair) {
            if (position == i) return 1;
            if (position == i + 1) return 2;
            i += 2;
        } else {
            if (position == i) return 0;
            i += 1;
        }
    }
    return -1;
}

const char* FindSingleByteChar(const char* text, int byte) {
    if (text == nullptr) return nullptr;
    const int code = GetKitCharSet();
    const unsigned char wanted = static_cast<unsigned char>(byte);
    for (const char* p = text; *p != '\0';) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A lead byte and its second byte are skipped together, so a second byte that equals the
        // wanted value is never returned.
        if (IsLeadByte(c, code) && p[1] != '\0') {
            p += 2;
            continue;
        }
        if (c == wanted) return p;
        ++p;
    }
    return nullptr;
}

void UpperCaseString(char* text) {
    if (text == nullptr) return;
    const int code = GetKitCharSet();
    for (char* p = text; *p != '\0';) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Second bytes are skipped with their lead, so a second byte in the a-z range is not
        // changed.
        if (IsLeadByte(c, code) && p[1] != '\0') {
            p += 2;
            continue;
        }
        if (c >= 'a' && c <= 'z') *p = static_cast<char>(c - 'a' + 'A');
        ++p;
    }
}

int StringsDiffer(const char* a, const char* b) {
    return std::strcmp(a, b) == 0 ? 0 : 1;
}

int LeadingBytesDiffer(const void* a, const void* b, std::size_t count) {
    return std::memcmp(a, b, count) == 0 ? 0 : 1;
}

char* CopyString(char* destination, const char* source) {
    return std::strcpy(destination, source);
}

void* FillBytes(void* destination, int value, std::size_t count) {
    return std::memset(destination, value, count);
}

void* CopyBytes(void* destination, const void* source, std::size_t count) {
    // A count of 0 returns before memcpy, so empty copies never hand memcpy their pointers.
    if (count == 0) return destination;
    return std::memcpy(destination, source, count);
}

int CopyStringBounded(char* destination, std::size_t capacity, const char* source) {
    if (destination == nullptr || capacity == 0) return -1;
    if (source == nullptr) source = "";
    std::size_t i = 0;
    // The loop stops one short of capacity to leave room for the terminator. With capacity 4,
    // "abcdef" copies "abc", source[3] is 'd', and the result is -1. "abc" copies whole and
    // returns 3.
    for (; i + 1 < capacity && source[i] != '\0'; ++i) destination[i] = source[i];
    destination[i] = '\0';
    return source[i] == '\0' ? static_cast<int>(i) : -1;
}
