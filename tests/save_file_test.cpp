// The save file: what the title takes from it and what the key configuration writes into it.
#include "game/save_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/key_table.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    if (bytes.size() < offset + 4) bytes.resize(offset + 4, 0);
    const auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

// A 40-byte file whose unnamed bytes are all 0xA5 so that stray writes show.
Bytes StoredFile(std::int32_t flag, std::int32_t z, std::int32_t x, std::int32_t c, std::int32_t space,
                 std::int32_t a) {
    Bytes bytes(40, 0xA5);
    PutInt32(bytes, 4, flag);
    PutInt32(bytes, 14, z);
    PutInt32(bytes, 18, x);
    PutInt32(bytes, 22, c);
    PutInt32(bytes, 26, space);
    PutInt32(bytes, 30, a);
    return bytes;
}

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/save_file_test_XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
        InitInputTable();
        // Settings that no file in these cases holds, to see which ones a read replaced.
        for (int i = 0; i < 6; ++i) ButtonSetting(i) = 17;
    }
    void TearDown() override { std::remove(path_.c_str()); }

    void WriteFile(const Bytes& bytes) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), bytes.size(), 1, file), 1u);
        }
        std::fclose(file);
    }
    Bytes ReadFile() {
        Bytes bytes;
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        if (file == nullptr) return bytes;
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(file);
        return bytes;
    }
    std::vector<int> Settings() {
        return {ButtonSetting(0), ButtonSetting(1), ButtonSetting(2),
                ButtonSetting(3), ButtonSetting(4), ButtonSetting(5)};
    }

    std::string path_;
};

struct ReadCase {
    const char* name;
    Bytes file;
    int result;
    std::vector<int> settings; // Z, X, C, A, S, SPACE after the read
};

TEST_F(SaveFileTest, ReadTakesOnlyWholeInRangeSettings) {
    Bytes flagOnly;
    PutInt32(flagOnly, 4, 1);
    Bytes cutInA = StoredFile(1, 9, 10, 11, 12, 13);
    cutInA.resize(32); // A has two of its four bytes
    Bytes endsBeforeC = StoredFile(1, 9, 10, 11, 12, 13);
    endsBeforeC.resize(22);
    const ReadCase cases[] = {
        {"empty", {}, 1, {17, 17, 17, 17, 17, 17}},
        {"flag cut", {0, 0, 0, 0, 1, 0}, 1, {17, 17, 17, 17, 17, 17}},
        {"flag 0", StoredFile(0, 9, 10, 11, 12, 13), 1, {17, 17, 17, 17, 17, 17}},
        {"good", StoredFile(1, 9, 10, 11, 12, 13), 0, {9, 10, 11, 13, 17, 12}},
        {"other nonzero flag", StoredFile(-7, 20, 5, 6, 7, 8), 0, {20, 5, 6, 8, 17, 7}},
        {"flag only", flagOnly, 0, {5, 6, 7, 7, 17, 8}},
        {"ends before C", endsBeforeC, 0, {9, 10, 7, 7, 17, 8}},
        {"A cut", cutInA, 0, {9, 10, 11, 7, 17, 12}},
        {"out of range", StoredFile(1, 0, 4, 21, -1, 100000), 0, {5, 6, 7, 7, 17, 8}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 6; ++i) ButtonSetting(i) = 17;
        WriteFile(c.file);
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadSaveData(file), c.result);
        EXPECT_EQ(Settings(), c.settings);
    }
}

TEST_F(SaveFileTest, WriteChangesOnlyTheNamedBytesAndReadsBack) {
    Bytes original(48);
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(0x30 + i);
    PutInt32(original, 4, 0);
    WriteFile(original);
    ButtonSetting(0) = 20;
    ButtonSetting(1) = 19;
    ButtonSetting(2) = 5;
    ButtonSetting(3) = 6;
    ButtonSetting(4) = 7;
    ButtonSetting(5) = 18;

    std::FILE* file = std::fopen(path_.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteSaveData(file), 0);

    Bytes expected = original;
    PutInt32(expected, 4, 1);
    PutInt32(expected, 14, 20);
    PutInt32(expected, 18, 19);
    PutInt32(expected, 22, 5);
    PutInt32(expected, 26, 18); // SPACE is stored before A
    PutInt32(expected, 30, 6);
    EXPECT_EQ(ReadFile(), expected);

    for (int i = 0; i < 6; ++i) ButtonSetting(i) = 11;
    file = std::fopen(path_.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadSaveData(file), 0);
    EXPECT_EQ(Settings(), (std::vector<int>{20, 19, 5, 6, 11, 18}));
}

TEST_F(SaveFileTest, WriteFailureIsReportedAndLeavesTheFlagUnset) {
    WriteFile(Bytes(40, 0));
    // A stream opened for reading only refuses every write.
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteSaveData(file), -1);
    file = std::fopen(path_.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadSaveData(file), 1);
}

// Needs the system's always-full device.
TEST(SaveFileOptional, WriteToAFullDeviceIsReported) {
    // /dev/full accepts the seek and the buffered write but fails when the data is flushed.
    std::FILE* file = std::fopen("/dev/full", "r+b");
    if (file == nullptr) GTEST_SKIP() << "/dev/full is not available";
    InitInputTable();
    EXPECT_EQ(WriteSaveData(file), -1);
}

} // namespace
