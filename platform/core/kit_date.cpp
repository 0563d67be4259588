// Dates of files as the kit reports them: broken down in local time, as the data's home system shows them.
#include "platform/core/kit_plain_file.h"

#include <ctime>

void FillKitDateRecord(std::int64_t unixSeconds, KitDateRecord* out) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        *out = KitDateRecord{};
        return;
    }
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
}
