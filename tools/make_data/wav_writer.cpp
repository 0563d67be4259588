/*
 * Writes samples as a mono 16-bit PCM WAV file: a 44-byte header followed by the samples in
 * little-endian order.
 */
#include "tools/make_data/wav_writer.h"

#include "tools/make_data/byte_output.h"

bool WriteWavFile(const std::vector<std::int16_t>& samples, const std::string& path, std::string* error) {
    const unsigned dataBytes = static_cast<unsigned>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    AppendTag(out, "RIFF");
    // The RIFF size counts every byte after this field: the 36 remaining header bytes plus the
    // data.
    AppendLe32(out, 36 + dataBytes);
    AppendTag(out, "WAVE");
    AppendTag(out, "fmt ");
    AppendLe32(out, 16);
    AppendLe16(out, 1); // PCM
    AppendLe16(out, 1); // mono
    AppendLe32(out, kSampleRate);
    // Byte rate is the sample rate times 2 bytes for one 16-bit channel; block align below is 2
    // for the same reason.
    AppendLe32(out, kSampleRate * 2);
    AppendLe16(out, 2);
    AppendLe16(out, 16);
    AppendTag(out, "data");
    AppendLe32(out, dataBytes);
    const std::size_t header = out.size();
    out.resize(header + dataBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast keeps the two's-complement bits, so -1 becomes 0xFFFF and is stored as FF FF.
        const auto v = static_cast<std::uint16_t>(samples[i]);
        out[header + 2 * i] = v & 0xFF;
        out[header + 2 * i + 1] = v >> 8;
    }
    return WriteFileBytes(path, out, error);
}
