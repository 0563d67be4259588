// Text in the default font: code page 932 in, pixels out; broken text must neither crash nor vanish.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/kit_draw.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_text.h"
#include "platform/media/kit_window.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_kit.h"
#include "tests/support/media_fixtures.h"

namespace {

// Code page 932 bytes, as the game hands them over.
const char kGothicFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const char kPopFace[] = "\x48\x47\x91\x6E\x89\x70\x8A\x70\xCE\xDF\xAF\xCC\xDF\x91\xCC";
const char kTesuto[] = "\x83\x65\x83\x58\x83\x67";

TEST(Cp932ToUtf8, ConvertsAndRepairs) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Score 100", "Score 100"},
        {kTesuto, "テスト"},
        {"A\x83", "A"},         // a lead byte whose second byte was cut off
        {"\x83\x65\x83", "テ"}, // the same after a whole character
        {"\x81\x20x", "? x"},   // a lead byte with an impossible second byte
        {"\xFF"
         "ab",
         "?ab"},            // no character at all
        {"\xB1\xB2", "ｱｲ"}, // single-byte kana are characters, not lead bytes
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        KitTestCp932ToUtf8(c.in, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

TEST(Cp932ToUtf8, StopsAtTheCapacityAndAlwaysTerminates) {
    char out[5];
    const std::size_t length = KitTestCp932ToUtf8(kTesuto, out, sizeof out); // each character is 3 bytes
    EXPECT_EQ(length, 3u);
    EXPECT_STREQ(out, "テ");
    EXPECT_EQ(KitTestCp932ToUtf8(nullptr, out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
}

class KitText : public HeadlessKit {
  protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        SetUpGameFont();
        ClearDrawTarget();
    }
    // The game's own set-up: the first face, then the second, the final type winning.
    static void SetUpGameFont() {
        SetDefaultFontSize(24);
        SetDefaultFontFace(kGothicFace, -1);
        SetDefaultFontStyle(0);
        SetDefaultFontSize(24);
        SetDefaultFontFace(kPopFace, -1);
        SetDefaultFontStyle(2);
    }
    std::vector<std::uint32_t> Frame() {
        PresentFrame();
        return CaptureFrameRgb();
    }
    // Pixels in the box that are not the given background.
    static int CountOther(const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1,
                          std::uint32_t background = 0) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += frame[y * 640 + x] != background;
        }
        return count;
    }
    static int CountExactly(const std::vector<std::uint32_t>& frame, std::uint32_t colour) {
        int count = 0;
        for (std::uint32_t pixel : frame) count += pixel == colour;
        return count;
    }
};

TEST_F(KitText, DrawsJapaneseTextAtItsPosition) {
    const int white = MakeColor(255, 255, 255);
    EXPECT_EQ(white, 0xFFFFFF);
    ASSERT_EQ(DrawTextAt(100, 100, kTesuto, white, 0), 0);
    const auto frame = Frame();
    EXPECT_GT(CountOther(frame, 100, 100, 200, 130), 50);
    EXPECT_EQ(CountOther(frame, 0, 0, 640, 99), 0);
    EXPECT_EQ(CountOther(frame, 0, 131, 640, 480), 0);
}

TEST_F(KitText, BrokenTextStillDrawsWhatCanBeRead) {
    for (const char* text : {"A\x83",
                             "\x81\x20"
                             "B",
                             "\xFF\xFE\xFD", "\x83"}) {
        SCOPED_TRACE(text);
        ClearDrawTarget();
        EXPECT_EQ(DrawTextAt(10, 10, text, MakeColor(255, 255, 255), 0), 0);
        const auto frame = Frame();
        const bool readable = std::string(text) != "\x83";
        EXPECT_EQ(CountOther(frame, 10, 10, 120, 40) > 0, readable);
    }
}

TEST_F(KitText, EmptyTextDrawsNothing) {
    EXPECT_EQ(DrawTextAt(10, 10, "", MakeColor(255, 255, 255), 0), 0);
    EXPECT_EQ(DrawTextAt(10, 10, nullptr, MakeColor(255, 255, 255), 0), -1);
    EXPECT_EQ(CountOther(Frame(), 0, 0, 640, 480), 0);
}

TEST_F(KitText, ColourIsPartOfWhatIsKept) {
    DrawTextAt(10, 10, "AAAA", MakeColor(255, 255, 255), 0);
    auto frame = Frame();
    EXPECT_GT(CountExactly(frame, 0xFFFFFF), 0);
    ClearDrawTarget();
    DrawTextAt(10, 10, "AAAA", MakeColor(255, 0, 0), 0);
    frame = Frame();
    EXPECT_EQ(CountExactly(frame, 0xFFFFFF), 0);
    EXPECT_GT(CountExactly(frame, 0xFF0000), 0);
}

TEST_F(KitText, SizeIsPartOfWhatIsKept) {
    DrawTextAt(0, 0, "MMMM", MakeColor(255, 255, 255), 0);
    const int small = CountOther(Frame(), 0, 0, 640, 480);
    SetDefaultFontSize(48);
    ClearDrawTarget();
    DrawTextAt(0, 0, "MMMM", MakeColor(255, 255, 255), 0);
    const int large = CountOther(Frame(), 0, 0, 640, 480);
    EXPECT_GT(large, small * 2);
}

TEST_F(KitText, EdgedTypeDrawsTheEdgeColourAroundTheGlyphs) {
    ScratchFolder folder;
    const std::string path = folder.Write("grey.bmp", MakeBmp24(200, 60, [](int, int) { return 0x808080u; }));
    const int grey = LoadImageFile(path.c_str(), 0);
    SetDefaultFontStyle(19);
    DrawImage(0, 0, grey, 0);
    ASSERT_EQ(DrawTextAt(10, 10, "HIT", MakeColor(255, 255, 255), MakeColor(0, 0, 0)), 0);
    const auto frame = Frame();
    EXPECT_GT(CountExactly(frame, 0xFFFFFF), 0);
    EXPECT_GT(CountExactly(frame, 0x000000) - (640 * 480 - 200 * 60), 0);
}

TEST_F(KitText, FormattedTextDrawsLikeThePreformattedText) {
    ASSERT_EQ(DrawFormattedText(20, 20, MakeColor(255, 255, 255), "SCORE %07d %s", 4200, "OK"), 0);
    const auto formatted = Frame();
    ClearDrawTarget();
    DrawTextAt(20, 20, "SCORE 0004200 OK", MakeColor(255, 255, 255), 0);
    EXPECT_EQ(formatted, Frame());
}

TEST_F(KitText, FormattedTextLongerThanItsBufferIsCutNotOverrun) {
    const std::string longText(5000, 'W');
    EXPECT_EQ(DrawFormattedText(0, 200, MakeColor(255, 255, 255), "%s", longText.c_str()), 0);
    EXPECT_GT(CountOther(Frame(), 0, 200, 640, 240), 0);
}

TEST_F(KitText, UnknownFaceFallsBackToTheFirst) {
    SetDefaultFontFace(kGothicFace, -1);
    DrawTextAt(0, 0, "Face", MakeColor(255, 255, 255), 0);
    const auto gothic = Frame();
    SetDefaultFontFace("No Such Face", -1);
    ClearDrawTarget();
    DrawTextAt(0, 0, "Face", MakeColor(255, 255, 255), 0);
    EXPECT_EQ(Frame(), gothic);
}

// A FIFO named as a face's font file is passed over at once, as a missing file is; the drawing runs in a
// child that is stopped if it hangs.
TEST_F(KitText, FontFileThatIsAFifoIsPassedOverWithoutWaiting) {
    ScratchFolder temp;
    const std::string fifo = temp.File("font.ttf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int drawn = RunInChild(10, [&] {
        const char* const files[] = {fifo.c_str()};
        const KitFontFace faces[] = {{kGothicFace, files, 1}};
        SetKitFontFaces(faces, 1);
        SetDefaultFontFace(kGothicFace, -1);
        const int result = DrawTextAt(0, 0, kTesuto, MakeColor(255, 255, 255), 0);
        return result == 0 || result == -1 ? 0 : 1;
    });
    EXPECT_EQ(drawn, 0) << (drawn == kChildDidNotFinish ? "the drawing hung or crashed" : "");
}

} // namespace

// Font look-up on a machine without the faces' own font files.
class KitTextOtherFonts : public KitText {
  protected:
    void TearDown() override {
        KitTestSetFontSearch(0);
        KitText::TearDown();
    }
    // Switches the look-up, sets the game's font up again and draws one line; what was printed meanwhile.
    std::string DrawWithFontSearch(int search, int* result) {
        testing::internal::CaptureStderr();
        KitTestSetFontSearch(search);
        SetUpGameFont();
        *result = DrawTextAt(100, 100, kTesuto, MakeColor(255, 255, 255), 0);
        DrawTextAt(100, 200, "AGAIN", MakeColor(255, 255, 255), 0);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(KitTextOtherFonts, MissingFontFileDrawsWithANamedSubstitute) {
    int result = -1;
    const std::string printed = DrawWithFontSearch(1, &result);
    EXPECT_EQ(result, 0);
    EXPECT_GT(CountOther(Frame(), 100, 100, 200, 130), 50);
    // One line per face that was asked for, naming the file drawn with instead.
    EXPECT_EQ(printed.rfind("quillmarch: font for ", 0), 0u) << printed;
    EXPECT_NE(printed.find(" not found; drawing it with /"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
}

TEST_F(KitTextOtherFonts, NoUsableFontIsSaidOnceAndTheDrawingFails) {
    int result = 0;
    const std::string printed = DrawWithFontSearch(2, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(printed, "quillmarch: no installed font covers Japanese; text cannot be drawn\n");
}
