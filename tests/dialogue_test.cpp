// Dialogue windows: how a script line fills the four line slots.
#include "game/dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// "あ" in code page 932: a lead byte and its trail.
const std::string kA = "\x82\xA0";

std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(SplitScriptLineTest, FillsTheFourSlots) {
    const std::string x49(49, 'x');
    const std::string x50(50, 'x');
    const SplitCase cases[] = {
        {"one part on the top line", "Dravonne", {"Dravonne", "", "", ""}},
        {"empty part gives an empty line", "Heading;;Pellow", {"Heading", "", "Pellow", ""}},
        {"four parts", "a;b;c;d", {"a", "b", "c", "d"}},
        {"parts beyond the fourth are not shown", "a;b;c;d;e;f", {"a", "b", "c", "d"}},
        {"trailing separator", "a;", {"a", "", "", ""}},
        {"empty text", "", {"", "", "", ""}},
        {"49 bytes then the next part", x49 + ";next", {x49, "next", "", ""}},
        {"50 bytes end the text", x50 + ";next", {x50, "", "", ""}},
        {"longer part keeps its first 50 bytes", x50 + "yyyy;next", {x50, "", "", ""}},
        {"50 bytes in the last slot", "a;b;c;" + x50 + "z", {"a", "b", "c", x50}},
        {"two-byte characters fill 50 bytes whole", Repeat(kA, 25) + ";n", {Repeat(kA, 25), "", "", ""}},
        {"cut splitting a character leaves it out", x49 + kA + ";n", {x49, "", "", ""}},
        {"character ending at the cut is kept",
         std::string(48, 'x') + kA + "z",
         {std::string(48, 'x') + kA, "", "", ""}},
        {"lone lead byte at the end of a part", "ab\x82;cd\x82", {"ab", "cd", "", ""}},
        {"separator after a lead byte still separates", "name;" + kA + "\x82;x", {"name", kA, "x", ""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Guard bytes around the slots show any write past them.
        struct {
            char before[16];
            ScriptLineSlots slots;
            char after[256];
        } guarded;
        std::memset(&guarded, 0x5A, sizeof guarded);
        SplitScriptLine(c.text.c_str(), &guarded.slots);
        for (int i = 0; i < kScriptLineSlots; ++i) {
            EXPECT_EQ(guarded.slots.line[i][kScriptPartBytes], '\0') << "slot " << i << " unterminated";
            EXPECT_EQ(std::string(guarded.slots.line[i]), c.lines[i]) << "slot " << i;
        }
        for (char b : guarded.before) EXPECT_EQ(b, 0x5A);
        for (char b : guarded.after) EXPECT_EQ(b, 0x5A);
    }
}

TEST(SplitScriptLineTest, NullTextGivesEmptySlots) {
    ScriptLineSlots slots;
    std::memset(&slots, 'q', sizeof slots);
    SplitScriptLine(nullptr, &slots);
    for (const auto& line : slots.line) EXPECT_STREQ(line, "");
}

} // namespace
