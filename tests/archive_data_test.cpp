// The game's whole data set read from its archives gives the same images and sounds as from its folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/archive_key_setting.h"
#include "platform/archive/internal/archive_table.h"
#include "game/image_table.h"
#include "game/sound_table.h"
#include "platform/file/kit_archive_settings.h"
#include "platform/media/kit_draw.h"
#include "platform/file/kit_file.h"
#include "platform/media/kit_sound.h"
#include "platform/file/kit_stream_routing.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_window.h"
#include "tests/support/test_archives.h"
#include "tools/archive_writer/archive_writer.h"
#include "tools/make_data/make_data.h"

namespace {

namespace fs = std::filesystem;

struct LoadedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Every numbered image the game cuts, as it would draw it.
std::vector<LoadedImage> CaptureImageTable() {
    std::vector<LoadedImage> images(kImageTableSize);
    for (int n = 0; n < kImageTableSize; ++n) {
        if (ImageTable[n] == 0) continue;
        LoadedImage& image = images[static_cast<std::size_t>(n)];
        EXPECT_EQ(GetImageSize(ImageTable[n], &image.width, &image.height), 0) << "image " << n;
        image.pixels = KitTestCaptureImage(ImageTable[n], nullptr, nullptr);
    }
    return images;
}

// Every sound file's bytes as the sound loader reads them, and whether the kit takes it as a sound.
std::vector<std::vector<unsigned char>> ReadSoundFiles() {
    std::vector<std::vector<unsigned char>> files;
    auto readOne = [&files](const SoundFile& sound) {
        std::vector<unsigned char> bytes;
        EXPECT_EQ(KitReadWholeFile(sound.path, &bytes), 0) << sound.path;
        files.push_back(bytes);
        const int handle = LoadSoundToHandle(sound.path, 1, 0);
        EXPECT_NE(handle, -1) << sound.path;
        DeleteHandle(handle);
    };
    for (const SoundFile& sound : kSoundEffectFiles) readOne(sound);
    for (const SoundFile& sound : kMusicFiles) readOne(sound);
    return files;
}

int CountLoadedImages() {
    int loaded = 0;
    for (int n = 0; n < kImageTableSize; ++n) loaded += (ImageTable[n] != 0 && ImageTable[n] != -1) ? 1 : 0;
    return loaded;
}

class ArchiveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(MakeDataSet(folder_.path().c_str(), &error)) << error;
        // As the game configures the reader before it starts the kit.
        SetArchivesEnabled(1);
        SetArchiveFileExtension("dat");
        SetArchiveKey(kDataArchiveKeyString);
        KitTestUseHeadless(true);
        ASSERT_EQ(StartKit(), 0);
    }
    void TearDown() override {
        EndKit();
        CollectUnusedArchives();
    }

    // Packs a data folder into the archive beside it, then moves the folder out of the way, so that only
    // the archive can serve its files.
    static void PackAndHide(const std::string& folder) {
        ArchiveWriterNode root;
        std::string error;
        ASSERT_TRUE(LoadFolderTree(folder, &root, &error)) << error;
        ArchiveWriterOptions options;
        options.keyString = kDataArchiveKeyString;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(BuildArchiveImage(root, options, &bytes, &error)) << error;
        ASSERT_TRUE(WriteBytesToFile(folder + ".dat", bytes, &error)) << error;
        fs::rename(folder, "Hidden" + folder);
    }

    ScratchFolder folder_{ScratchFolder::kEnter};
};

TEST_F(ArchiveDataTest, EveryImageAndSoundLoadsFromArchivesAsFromFolders) {
    LoadImages();
    const int loaded = CountLoadedImages();
    ASSERT_GT(loaded, kImageCutCount); // the cuts and the whole sheets
    const std::vector<LoadedImage> fromFolders = CaptureImageTable();
    int captured = 0;
    for (const LoadedImage& image : fromFolders) {
        captured +=
            (!image.pixels.empty() && image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                                 static_cast<std::size_t>(image.height))
                ? 1
                : 0;
    }
    EXPECT_EQ(captured, loaded); // every image is compared pixel by pixel
    const auto soundsFromFolders = ReadSoundFiles();

    for (const char* folder : {"Data01", "Data02", "Data03"}) PackAndHide(folder);
    ASSERT_FALSE(fs::exists("Data01"));
    ASSERT_TRUE(fs::exists("Data01.dat"));

    LoadImages();
    EXPECT_EQ(CountLoadedImages(), loaded);
    const std::vector<LoadedImage> fromArchives = CaptureImageTable();
    for (int n = 0; n < kImageTableSize; ++n) {
        const LoadedImage& a = fromFolders[static_cast<std::size_t>(n)];
        const LoadedImage& b = fromArchives[static_cast<std::size_t>(n)];
        EXPECT_EQ(a.width, b.width) << "image " << n;
        EXPECT_EQ(a.height, b.height) << "image " << n;
        EXPECT_TRUE(a.pixels == b.pixels) << "image " << n;
    }
    const auto soundsFromArchives = ReadSoundFiles();
    EXPECT_EQ(soundsFromArchives, soundsFromFolders);
    LoadSoundEffects();
    for (const SoundFile& sound : kSoundEffectFiles) EXPECT_GT(SoundTable[sound.id], 0) << sound.path;

    // All three archives were used, and every file given back.
    EXPECT_EQ(CountOpenArchives(), 3);
}

// With archives off, the plain set serves every file, and hidden folders are not found in archives.
TEST_F(ArchiveDataTest, ArchivesOffReadsOnlyFolders) {
    PackAndHide("Data02");
    std::vector<unsigned char> bytes;
    EXPECT_EQ(KitReadWholeFile(kSoundEffectFiles[0].path, &bytes), 0);
    SetArchivesEnabled(0);
    EXPECT_EQ(KitReadWholeFile(kSoundEffectFiles[0].path, &bytes), -1);
    EXPECT_EQ(KitReadWholeFile(kMusicFiles[0].path, &bytes), 0); // its folder is still there
    SetArchivesEnabled(1);
    EXPECT_EQ(KitReadWholeFile(kSoundEffectFiles[0].path, &bytes), 0);
}

// Kit start-up brings the archive layer up and installs the default set; kit end puts the current
// directory back and shuts the layer down.
TEST_F(ArchiveDataTest, KitStartAndEndFrameTheArchiveLayer) {
    EXPECT_EQ(IsArchiveLayerInitialised(), 1);
    EXPECT_EQ(IsDefaultStreamSet(), 1);
    EXPECT_EQ(InstalledStreamSet().open, kArchiveStreamSet.open);
    const fs::path started = fs::current_path();
    fs::create_directories("Elsewhere");
    ASSERT_EQ(KitSetCurrentDirectory("Elsewhere"), 0);
    ASSERT_EQ(fs::current_path(), started / "Elsewhere");
    EndKit();
    EXPECT_EQ(fs::current_path(), started);
    EXPECT_EQ(IsArchiveLayerInitialised(), 0);
    ASSERT_EQ(StartKit(), 0); // for the fixture's own end
}

} // namespace
