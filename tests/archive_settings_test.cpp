// The reader's settings: extension limits and default, the key string cut at 12 bytes and its flag.
// How a change of the archives setting reaches the stream table is the file layer's (its tests).
#include <gtest/gtest.h>

#include <string>

#include "platform/archive/archive_settings.h"

namespace {

TEST(ArchiveSettings, ExtensionIsStoredOrFallsBackToTheDefault) {
    struct Row {
        const char* given; // none for a null pointer
        std::string stored;
        const char* effective;
    };
    const std::string longest(63, 'e');
    const std::string tooLong(64, 'e');
    const Row rows[] = {
        {"dat", "dat", "dat"},
        {nullptr, "", "DXA"},
        {"", "", "DXA"},
        {longest.c_str(), longest, longest.c_str()},
        {tooLong.c_str(), "", "DXA"},
        {"Pak", "Pak", "Pak"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SetArchiveExtension(row.given), 0);
        EXPECT_EQ(GetArchiveExtension(), row.stored);
        EXPECT_EQ(GetArchiveExtensionLength(), static_cast<int>(row.stored.size()));
        EXPECT_STREQ(GetEffectiveArchiveExtension(), row.effective);
    }
    SetArchiveExtension(nullptr);
}

TEST(ArchiveSettings, KeyStringKeepsTwelveBytesAndItsFlag) {
    EXPECT_EQ(SetArchiveKeyString("quillmarchtenbrooks"), 0);
    EXPECT_EQ(GetArchiveKeySet(), 1);
    EXPECT_STREQ(GetArchiveKeyString(), "quillmarchte");
    EXPECT_STREQ(GetArchiveKeyForOpen(), "quillmarchte");
    SetArchiveKeyString("abcdefghijkl");
    EXPECT_STREQ(GetArchiveKeyString(), "abcdefghijkl");
    SetArchiveKeyString("abcdefghijk\x82\xA0"); // the cut counts bytes: half a character stays
    EXPECT_STREQ(GetArchiveKeyString(), "abcdefghijk\x82");
    SetArchiveKeyString(nullptr);
    EXPECT_EQ(GetArchiveKeySet(), 0);
    EXPECT_STREQ(GetArchiveKeyString(), "abcdefghijk\x82"); // still in the buffer, no longer used
    EXPECT_EQ(GetArchiveKeyForOpen(), nullptr);
    SetArchiveKeyString("");
    EXPECT_EQ(GetArchiveKeySet(), 1);
    EXPECT_STREQ(GetArchiveKeyForOpen(), "");
    SetArchiveKeyString(nullptr);
}

} // namespace
