// Scratch folders and whole-file writes for tests and benchmarks. Needs nothing of GoogleTest, so the
// benchmarks share it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes as the whole file, making missing parent folders; false when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A fresh folder under the system's temporary folder, removed with its files when destroyed. Made with
// kEnter, it is also the current directory while it lives, and the directory before it comes back.
class ScratchFolder {
  public:
    enum Place { kAside, kEnter };
    explicit ScratchFolder(Place place = kAside, const char* prefix = "qm-kit");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    // The full path of a name inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes the bytes to the name inside the folder (sub-folders made as needed); the full path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

  private:
    std::string path_;
    std::string previous_; // the current directory before a kEnter folder
};
