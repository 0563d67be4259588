// Which files a data tool writes on a run: every one, or by make's rule only those that are missing or
// older than what they are made from, so a file the player changed since it was made is kept.
#pragma once
#include <ctime>
#include <string>

class OutputPolicy {
  public:
    // Writes every output.
    OutputPolicy() = default;
    // Writes an output only where it is missing or older than the newest of the sources named so far.
    static OutputPolicy OnlyStale();
    // The running program's own file is a source: a rebuilt tool makes its outputs again.
    bool AddRunningProgram(std::string* error);
    // A folder and everything under it are sources; a file removed or renamed shows in its folder's time.
    bool AddFolderTree(const std::string& folder, std::string* error);

    bool NeedsWriting(const std::string& output) const;

  private:
    bool AddSource(const std::string& path, std::string* error);

    bool onlyStale_ = false;
    timespec newestSource_{};
};
