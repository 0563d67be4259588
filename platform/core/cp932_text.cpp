// Game text is code page 932; fonts want UTF-8. The conversion happens only at the moment of drawing.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/core/kit_core.h"

namespace {

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length without a lead byte whose second byte was cut off (a buffer limit can split a character).
std::size_t LengthWithoutCutCharacter(const char* text) {
    const std::size_t length = std::strlen(text);
    std::size_t i = 0;
    while (i < length) {
        if (IsCp932LeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 >= length) return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return length;
}

iconv_t Converter() {
    static iconv_t converter = iconv_open("UTF-8", "CP932");
    return converter;
}

} // namespace

std::size_t ConvertCp932ToUtf8(const char* text, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    out[0] = '\0';
    if (text == nullptr) return 0;
    std::size_t inLeft = LengthWithoutCutCharacter(text);
    char* in = const_cast<char*>(text);
    char* cursor = out;
    std::size_t outLeft = capacity - 1;
    iconv_t converter = Converter();
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter ASCII still reads; everything else shows as '?'.
        for (; inLeft > 0 && outLeft > 0; --inLeft, --outLeft, ++in) {
            *cursor++ = static_cast<unsigned char>(*in) < 0x80 ? *in : '?';
        }
        *cursor = '\0';
        return static_cast<std::size_t>(cursor - out);
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &cursor, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ && outLeft > 0) {
            // A byte that is no character: shown as '?', and the text goes on after it.
            *cursor++ = '?';
            --outLeft;
            ++in;
            --inLeft;
            continue;
        }
        break; // out of room, or an incomplete character at the end
    }
    *cursor = '\0';
    return static_cast<std::size_t>(cursor - out);
}
