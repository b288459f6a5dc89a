/*
 * Stateless helpers that append text to a file through the global root's file system and format
 * durations, local times and tab-separated cells.
 */
#include "encoder/utils.h"

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "core/stdio_file.h"

namespace zt::enc::util {

bool append_text_to_file(const std::string& path, const std::string& text) {
    if (path.empty() || text.empty()) return false;
    global_root* root = global_root::s_instance;
    // A missing global root leaves file null and so ends in the same warning as a failed open.
    std::shared_ptr<fs::i_file> file = root != nullptr ? root->file_system()->open_append_file(path) : nullptr;
    if (file == nullptr || !file->is_open()) {
        logs::print_log(logs::warning, logs::encd, 0, "append_text_to_file", __LINE__,
                        [&] { return ssb("Failed to open file <%s> for writing", path).c_str(); });
        return false;
    }
    const size_t written = file->write_buf(text.data(), text.size());
    // Closed before the size check, so both outcomes release the file. After a short write the
    // part already written is not taken back.
    file->close();
    if (written != text.size()) {
        logs::print_log(logs::error, logs::encd, 0, "append_text_to_file", __LINE__,
                        [&] { return ssb("Cannot write data in file: <%s>", path).c_str(); });
        return false;
    }
    return true;
}

std::string duration_text(uint64_t microseconds) {
    const double us = static_cast<double>(microseconds);
    const double ms = us / 1000.0, s = ms / 1000.0, min = s / 60.0;
    char buffer[64];
    // The limits are strict: 180 seconds is still printed as 180.000 (sec), and 1000 microseconds
    // as 1000.000 (mks).
    if (min > 3) {
        cform::snprintf(buffer, sizeof buffer, "%.3f (%s)", min, "min");
    } else if (s > 1) {
        cform::snprintf(buffer, sizeof buffer, "%.3f (%s)", s, "sec");
    } else if (ms > 1) {
        cform::snprintf(buffer, sizeof buffer, "%.3f (%s)", ms, "ms");
    } else {
        cform::snprintf(buffer, sizeof buffer, "%.3f (%s)", us, "mks");
    }
    return buffer;
}

std::string local_date_time_text(char middle, char between) {
    date_and_time now;
    if (!get_cur_date_time(now)) return {};
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d%c%02d%c%02d", int(now.year), int(now.month), int(now.day),
             middle, int(now.hour), between, int(now.minute), between, int(now.second));
    return buffer;
}

void append_tsv_text_cell(std::string& text, const std::string& value) {
    for (const char c : value) {
        switch (c) {
        // The backslash is escaped too, otherwise a value holding a backslash and an n would read
        // the same as a line end.
        case '\\': text += "\\\\"; break;
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
        }
    }
    // Every cell ends with a tab, the last of a row included; the line end is left to the caller.
    text += '\t';
}

} // namespace zt::enc::util
