// What is written to the kit's log while a LogCapture lives, line by line.
#pragma once
#include <string>
#include <vector>

#include "platform/core/kit_core.h"

struct LogCapture {
    LogCapture() {
        SetKitLogObserver(
            [](const char* text, void* user) { static_cast<LogCapture*>(user)->lines.push_back(text); },
            this);
    }
    ~LogCapture() { SetKitLogObserver(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};
