// The save file: what the title takes from it and what the key configuration writes into it.
#include "game/save_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "game/key_table.h"
#include "platform/core/kit_core.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/log_capture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    if (bytes.size() < offset + 4) bytes.resize(offset + 4, 0);
    const auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

// The bytes with the flag and the five settings at their offsets, in the file's order.
Bytes WithValues(Bytes bytes, std::int32_t flag, std::int32_t z, std::int32_t x, std::int32_t c,
                 std::int32_t space, std::int32_t a) {
    PutInt32(bytes, 4, flag);
    PutInt32(bytes, 14, z);
    PutInt32(bytes, 18, x);
    PutInt32(bytes, 22, c);
    PutInt32(bytes, 26, space);
    PutInt32(bytes, 30, a);
    return bytes;
}

// A 40-byte file whose unnamed bytes are all 0xA5 so that stray writes show.
Bytes StoredFile(std::int32_t flag, std::int32_t z, std::int32_t x, std::int32_t c, std::int32_t space,
                 std::int32_t a) {
    return WithValues(Bytes(40, 0xA5), flag, z, x, c, space, a);
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The value of the file's extended attribute, or none when it has none.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    const ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
}

// Where the kernel keeps a file's POSIX access ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// An access ACL in the kernel's stored form (version 2, then tag, permissions and id of each entry, all
// little-endian): what `setfacl -m u:USER:rw` leaves on a file of mode 0640. The group's bits become the
// mask's rw, so a copy made with the file's mode alone would let the file's group write instead of the user.
std::string AccessAclGranting(uid_t user) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, kNoId}, // the owner: rw
        {0x02, 6, user},  // the named user: rw
        {0x04, 4, kNoId}, // the owning group: r
        {0x10, 6, kNoId}, // the mask: rw
        {0x20, 0, kNoId}, // others: nothing
    };
    std::string acl;
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(2, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return acl;
}

// A user id of nobody on the machine, under which root makes a save that permissions bind.
constexpr uid_t kPlayer = 65533;

// While it lives, root acts as the given user (effective id only, so it can come back); anyone else
// stays who they are, already bound by permissions.
class EffectiveUser {
  public:
    explicit EffectiveUser(uid_t uid) : switched_(geteuid() == 0 && seteuid(uid) == 0) {}
    ~EffectiveUser() {
        if (switched_) seteuid(0);
    }
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

  private:
    bool switched_;
};

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        path_ = folder_.File("save_data.dat");
        InitInputTable();
        // Settings that no file in these cases holds, to see which ones a read replaced.
        for (int i = 0; i < 6; ++i) ButtonSetting(i) = 17;
    }

    void WriteFile(const Bytes& bytes) { ASSERT_TRUE(WriteFileBytes(path_, bytes)); }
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
    // The names in the save file's folder: a save leaves no temporary file behind.
    std::set<std::string> Entries() const { return Names(folder_.path()); }

    ScratchFolder folder_;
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
    Bytes longer(48);
    for (std::size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<std::uint8_t>(0x30 + i);
    PutInt32(longer, 4, 0);
    const Bytes shorter = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    struct {
        const char* name;
        Bytes original;
        Bytes expected;
    } const cases[] = {
        // SPACE (18) is stored before A (6).
        {"longer than the settings", longer, WithValues(longer, 1, 20, 19, 5, 18, 6)},
        // As writing each value at its offset would: the file grows, the gap before Z filled with zeros.
        {"shorter than the flag", shorter, WithValues({0xEE, 0xEE, 0xEE, 0xEE}, 1, 20, 19, 5, 18, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.original);
        ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
        const int settings[6] = {20, 19, 5, 6, 7, 18}; // Z, X, C, A, S, SPACE
        for (int i = 0; i < 6; ++i) ButtonSetting(i) = settings[i];

        struct stat before;
        ASSERT_EQ(stat(path_.c_str(), &before), 0);
        EXPECT_EQ(WriteSaveData(path_.c_str()), 0);
        EXPECT_EQ(ReadFile(), c.expected);
        EXPECT_EQ(Entries(), std::set<std::string>{"save_data.dat"});
        struct stat info;
        ASSERT_EQ(stat(path_.c_str(), &info), 0);
        EXPECT_NE(info.st_ino, before.st_ino) << "a file of one name is replaced whole";
        // The replacement keeps the file's permissions and owner.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(info.st_uid, before.st_uid);
        EXPECT_EQ(info.st_gid, before.st_gid);

        for (int i = 0; i < 6; ++i) ButtonSetting(i) = 11;
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadSaveData(file), 0);
        EXPECT_EQ(Settings(), (std::vector<int>{20, 19, 5, 6, 11, 18}));
    }
}

// Where a renamed-in copy could not stand for the file, the values are written into the file itself:
// the same file under every name, its links and mode as they were, and no temporary file left.
TEST_F(SaveFileTest, WhereAReplacementCannotStandForTheFileItIsUpdatedInPlace) {
    struct Case {
        const char* name;
        std::string saveName;  // the name the save is made under
        const char* otherName; // a second hard link to the file, or none
    };
    // Its temporary name (the name and 7 bytes) is longer than a folder entry may be.
    const std::string longName = std::string(NAME_MAX - 4, 's') + ".dat";
    const Case cases[] = {
        {"a second name", "save_data.dat", "backup.dat"},
        {"no room for the temporary name", longName, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.File(c.saveName);
        const std::string& real = path;
        ASSERT_TRUE(WriteFileBytes(real, StoredFile(0, 9, 10, 11, 12, 13)));
        ASSERT_EQ(chmod(real.c_str(), 0604), 0);
        if (c.otherName != nullptr) {
            ASSERT_EQ(link(real.c_str(), folder.File(c.otherName).c_str()), 0);
        }
        struct stat before;
        ASSERT_EQ(stat(real.c_str(), &before), 0);
        const std::set<std::string> entries = Names(folder.path());

        const int settings[6] = {20, 19, 5, 6, 7, 18}; // Z, X, C, A, S, SPACE
        for (int i = 0; i < 6; ++i) ButtonSetting(i) = settings[i];
        EXPECT_EQ(WriteSaveData(path.c_str()), 0);

        struct stat after;
        ASSERT_EQ(stat(real.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_mode & 07777, 0604u);
        EXPECT_EQ(Names(folder.path()), entries);
        for (const char* name : {c.saveName.c_str(), c.otherName}) {
            if (name == nullptr) continue;
            for (int i = 0; i < 6; ++i) ButtonSetting(i) = 11;
            std::FILE* file = std::fopen(folder.File(name).c_str(), "rb");
            ASSERT_NE(file, nullptr) << name;
            EXPECT_EQ(ReadSaveData(file), 0) << name;
            EXPECT_EQ(Settings(), (std::vector<int>{20, 19, 5, 6, 11, 18})) << name;
        }
    }
}

// A save name that is a symbolic link: the file it names is replaced whole, and the link stays a link.
TEST_F(SaveFileTest, ASaveThroughALinkReplacesTheFileItNames) {
    ScratchFolder folder;
    const std::string link = folder.File("save_data.dat");
    const std::string real = folder.File("kept.dat");
    ASSERT_TRUE(WriteFileBytes(real, StoredFile(0, 9, 10, 11, 12, 13)));
    ASSERT_EQ(chmod(real.c_str(), 0604), 0);
    ASSERT_EQ(symlink("kept.dat", link.c_str()), 0);
    const std::set<std::string> entries = Names(folder.path());

    const int settings[6] = {20, 19, 5, 6, 7, 18}; // Z, X, C, A, S, SPACE
    for (int i = 0; i < 6; ++i) ButtonSetting(i) = settings[i];
    EXPECT_EQ(WriteSaveData(link.c_str()), 0);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat after;
    ASSERT_EQ(stat(real.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(Names(folder.path()), entries) << "no temporary file left";
    for (int i = 0; i < 6; ++i) ButtonSetting(i) = 11;
    std::FILE* file = std::fopen(real.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadSaveData(file), 0);
    EXPECT_EQ(Settings(), (std::vector<int>{20, 19, 5, 6, 11, 18}));
}

TEST_F(SaveFileTest, AMissingSaveFileIsNotCreated) {
    LogCapture log;
    EXPECT_EQ(WriteSaveData(path_.c_str()), 1);
    EXPECT_TRUE(log.lines.empty()) << "nothing to save is no failure";
    EXPECT_TRUE(Entries().empty());
    // A folder in the save file's place cannot be updated either, and stays as it is.
    ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
    EXPECT_EQ(WriteSaveData(path_.c_str()), 1);
    EXPECT_EQ(Entries(), std::set<std::string>{"save_data.dat"});
    EXPECT_TRUE(std::filesystem::is_empty(path_));
}

// A write that fails part-way (here the process's file size limit, which holds for root too) is
// reported, in the kit's log as well, and the old save stays whole with no temporary file beside it.
TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileIntact) {
    const Bytes original = StoredFile(1, 9, 10, 11, 12, 13);
    WriteFile(original);
    ButtonSetting(0) = 20;
    LogCapture log;

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 16; // less than the 40 bytes to write
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = WriteSaveData(path_.c_str());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadFile(), original);
    EXPECT_EQ(Entries(), std::set<std::string>{"save_data.dat"});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path_), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find('\n'), log.lines[0].size() - 1) << "one line";
}

// An update in place (the file has a second name) that the file size limit cuts short in the Z setting of
// a file too short to hold it: the flag is written last, so it stays 0 and the title takes nothing from
// the half-written set. The limit holds in a child only.
TEST_F(SaveFileTest, AnUpdateInPlaceCutShortLeavesTheFlagAsItWas) {
    const Bytes original = {0xA5, 0xA5, 0xA5, 0xA5, 0, 0, 0, 0};
    WriteFile(original);
    ASSERT_EQ(link(path_.c_str(), folder_.File("backup.dat").c_str()), 0);
    const int result = RunInChild(10, [this] {
        ButtonSetting(0) = 20;
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        limit.rlim_cur = 16; // two of Z's four bytes, at 14 and 15
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        return WriteSaveData(path_.c_str()) & 0xFF;
    });
    EXPECT_EQ(result, 0xFF) << "the save fails (-1)";

    const Bytes after = ReadFile();
    ASSERT_GE(after.size(), original.size());
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 8), original) << "the flag as it was";
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadSaveData(file), 1);
    EXPECT_EQ(Settings(), (std::vector<int>{17, 17, 17, 17, 17, 17}));
}

// The folder takes no new file from the user who saves, so no temporary file can be made beside the save.
// As root, whom no permission binds, the save is made as another user who owns the file.
TEST_F(SaveFileTest, AFolderThatTakesNoNewFileStillGetsTheSave) {
    WriteFile(StoredFile(0, 9, 10, 11, 12, 13));
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path_.c_str(), kPlayer, static_cast<gid_t>(-1)), 0);
    }
    ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
    struct stat before;
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    ButtonSetting(0) = 20;
    int result;
    {
        const EffectiveUser player(kPlayer);
        result = WriteSaveData(path_.c_str());
    }
    chmod(folder_.path().c_str(), 0700);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(), StoredFile(1, 20, 17, 17, 17, 17));
    EXPECT_EQ(Entries(), std::set<std::string>{"save_data.dat"});
    struct stat after;
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
}

// Cases that need what a machine may lack, each saying which.
class SaveFileOptional : public SaveFileTest {};

// Needs root to give the save file to one user and save it as another.
TEST_F(SaveFileOptional, ASaveSharedWithItsOwnerKeepsTheOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const uid_t owner = 65534;
    WriteFile(StoredFile(0, 9, 10, 11, 12, 13));
    // A folder and a file anyone may write: the player's own copy could take the file's place.
    ASSERT_EQ(chmod(folder_.path().c_str(), 0777), 0);
    ASSERT_EQ(chown(path_.c_str(), owner, 0), 0);
    ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
    ButtonSetting(0) = 20;
    int result;
    {
        const EffectiveUser player(kPlayer);
        result = WriteSaveData(path_.c_str());
    }
    EXPECT_EQ(result, 0);
    struct stat info;
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadFile(), StoredFile(1, 20, 17, 17, 17, 17));
    EXPECT_EQ(Entries(), std::set<std::string>{"save_data.dat"});
}

// Needs a filesystem that keeps user attributes where the scratch folder lies.
TEST_F(SaveFileOptional, ASaveKeepsTheFilesExtendedAttributes) {
    WriteFile(StoredFile(0, 9, 10, 11, 12, 13));
    const std::string mark = "left by another program";
    if (setxattr(path_.c_str(), "user.qm-test.mark", mark.data(), mark.size(), 0) != 0) {
        if (errno == ENOTSUP) GTEST_SKIP() << "the scratch folder's filesystem keeps no user attributes";
        FAIL() << std::strerror(errno);
    }
    ButtonSetting(0) = 20;
    EXPECT_EQ(WriteSaveData(path_.c_str()), 0);
    EXPECT_EQ(Attribute(path_, "user.qm-test.mark"), mark);
    EXPECT_EQ(ReadFile(), StoredFile(1, 20, 17, 17, 17, 17));
    EXPECT_EQ(Entries(), std::set<std::string>{"save_data.dat"});
}

// Needs root, to save as the user that an ACL lets in, and a filesystem that keeps POSIX ACLs.
TEST_F(SaveFileOptional, ASaveKeepsAnAclAndTheUserItLetsInSavesNext) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can save as the user that the ACL names";
    constexpr uid_t kGuest = 65534;
    WriteFile(StoredFile(0, 9, 10, 11, 12, 13));
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    ASSERT_EQ(chmod(folder_.path().c_str(), 0711), 0);
    const std::string acl = AccessAclGranting(kGuest);
    if (setxattr(path_.c_str(), kAccessAcl, acl.data(), acl.size(), 0) != 0) {
        if (errno == ENOTSUP) GTEST_SKIP() << "the scratch folder's filesystem keeps no ACLs";
        FAIL() << std::strerror(errno);
    }
    const std::optional<std::string> keptAcl = Attribute(path_, kAccessAcl);
    ASSERT_TRUE(keptAcl.has_value());
    struct stat before;
    ASSERT_EQ(stat(path_.c_str(), &before), 0);

    ButtonSetting(0) = 20;
    EXPECT_EQ(WriteSaveData(path_.c_str()), 0);
    EXPECT_EQ(Attribute(path_, kAccessAcl), keptAcl);
    struct stat after;
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(ReadFile(), StoredFile(1, 20, 17, 17, 17, 17));

    // The guest, in none of root's groups, reaches the file through the ACL alone.
    ButtonSetting(1) = 9;
    const int saved = RunInChild(10, [this] {
        if (setgroups(0, nullptr) != 0 || setgid(kGuest) != 0 || setuid(kGuest) != 0) return 100;
        return WriteSaveData(path_.c_str()) & 0xFF;
    });
    EXPECT_EQ(saved, 0) << "1: the file no longer opens for the guest; 255: the save failed";
    EXPECT_EQ(ReadFile(), StoredFile(1, 20, 9, 17, 17, 17));
    EXPECT_EQ(Attribute(path_, kAccessAcl), keptAcl);
}

// Needs the system's always-full device.
TEST_F(SaveFileOptional, ASaveFileThatIsNoRegularFileIsRefused) {
    // /dev/full opens for update, but a device cannot be replaced by a file: nothing is written.
    if (access("/dev/full", R_OK | W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
    EXPECT_EQ(WriteSaveData("/dev/full"), -1);
}

} // namespace
