// Full paths as the archive lookup sees them. Every path is built twice in one pass, byte for byte
// in step: an upper-cased form that names the file (table, cache and member lookups compare it) and
// the original-case form that is handed to the file system, which on Linux tells case apart.
#pragma once
#include <cstddef>

// Buffers of full paths, archive paths and member paths: the system's path limit, 4095 bytes and the
// terminator.
constexpr std::size_t kFullPathSize = 4096;

// Builds the full path of `path` (none: the current directory itself) relative to `currentDirectory`.
// A leading '/' or '\' is the root; '/' and '\' both separate components; "." is dropped and ".."
// removes the component before it (never leaving the root), except as the very last component, which
// is kept as written. Bytes are taken as they are (no lead-byte rule), a-z upper-cased in `upper`.
// Returns 0, or -1 when the current directory is not absolute or either result would not fit in
// kFullPathSize bytes (both outputs are then empty).
// `namedFrom` (optional) receives the length of the leading part of the result that the caller did not
// name: the current directory for a relative path, less what its ".." components climbed out of it;
// 0 for an absolute path. Only folders after it are the caller's own.
int BuildFullPaths(const char* currentDirectory, const char* path, char* upper, char* original,
                   std::size_t* namedFrom = nullptr);

// As BuildFullPaths against the process's current directory; -1 also when that cannot be read.
int MakeFullPaths(const char* path, char* upper, char* original);

// A path read folder by folder as BuildFullPaths reads it, which is this walk run to its end and its
// last component appended: each step stops with one more folder of the caller's entered, so that the
// archive lookup can look beside it before reading on.
class FolderWalk {
  public:
    // `upper` and `original` (kFullPathSize bytes each) hold the folder reached, `Length()` bytes, not
    // terminated.
    FolderWalk(char* upper, char* original) : upper_(upper), original_(original) {}
    // Starts at `currentDirectory` for a relative path (or none), at the root for an absolute one.
    // False when the current directory is needed and is not absolute or does not fit.
    bool Start(const char* currentDirectory, const char* path);
    // Reads on to the next component that a separator ends and appends it: true. "." and empty
    // components are passed over and ".." removes the last component (never leaving the root) on the
    // way. False when only the path's last component is left, or nothing, and when the folder would not
    // fit (TooLong()).
    bool Next();
    // The caller's bytes after the separator that ended the component just appended; after Next() gave
    // false, the path's last component.
    const char* Rest() const { return rest_; }
    std::size_t Length() const { return length_; }
    bool TooLong() const { return tooLong_; }
    // Where the folders the caller named begin, as BuildFullPaths' `namedFrom`.
    std::size_t NamedFrom() const { return floor_; }

    // The last component appended was the folder of an archive that a ".." inside it climbed back out
    // of: removes it, and reads on from `rest`, the caller's bytes after that "..".
    void LeaveFolder(const char* rest);

    // Once Next() gave false: appends the path's last component as written, "." and ".." too (false
    // when it does not fit), then terminates both outputs, the root standing for an empty path.
    bool Finish();

  private:
    bool Append(const char* bytes, std::size_t count);
    void RemoveLastComponent();

    char* upper_;
    char* original_;
    std::size_t length_ = 0;
    std::size_t floor_ = 0; // the shortest the folder has been since the caller's own components began
    const char* rest_ = "";
    bool tooLong_ = false;
};

// The upper-cased full path alone (`result` of kFullPathSize bytes): 0, or -1 as above.
int MakeUpperFullPath(const char* path, char* result);

// How the caller's bytes after an archive's folder read by the archive's own character set.
enum class MemberPath {
    kInside,  // a member's path (empty when the path comes back to the archive's root)
    kLeft,    // a ".." climbed back out of the archive's folder
    kTooLong, // the member's path would not fit
};

// Reads the caller's bytes after the archive's folder (`tail`) as the path of a member, split by the
// archive's character set: a lead byte keeps its next byte, unchanged, even a '\' or a-z. Other a-z are
// upper-cased, components are joined by '/', empty and "." components are dropped and ".." removes the
// one before it, while the last component stays as written, as in a full path. A ".." with nothing of
// the archive's left before it leaves the archive: kLeft, with `left` at the caller's bytes after it,
// for the folders outside to be read on from there. `out` holds kFullPathSize bytes.
MemberPath ReadMemberPath(const char* tail, int charSetCode, char* out, const char** left);
