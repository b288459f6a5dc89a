// Compressed MPS: the model as plain MPS text, built line by line while reading and saved at the
// end of the read when keld.mpsc_out_mps_file_saving is set.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/lp/readers/mpsc_parser.h"

namespace zt::keld {

using zt::logs::level_type;

// printf into the line buffer, then onto the text; a line is kept whole whatever its length.
void mpsc_parser::add_mps_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = cform::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        line_buffer.resize(static_cast<size_t>(n) + 1);
        cform::vsnprintf(line_buffer.data(), line_buffer.size(), format, again);
        mps_text.append(line_buffer.data(), static_cast<size_t>(n));
    }
    va_end(again);
}

// Names are printed whole (padded to 8): the MPS reader keeps them whole too, so the text reads
// back as the same model.
void mpsc_parser::add_entry_line(mps_data_section section, const name_t& set_name, const name_t& name,
                                 uint32_t bound_code, const number_text_t& number) {
    if (section != mps_data_section::bounds) {
        add_mps_line("    %-8s  %-8s  %15s\n", set_name.c_str(), name.c_str(), number.c_str());
    } else if (bound_code <= 3 && !number.empty()) {
        add_mps_line(" %s %-8s  %-8s  %15s\n", c_bt[bound_code - 1], set_name.c_str(), name.c_str(),
                     number.c_str());
    } else {
        add_mps_line(" %s %-8s  %8s\n", c_bt[bound_code - 1], set_name.c_str(), name.c_str());
    }
}

bool mpsc_parser::save_result_mps_file() const {
    if (!save_mps) return false;
    if (mps_text.empty()) {
        log_keld(level_type::warning, "save_result_mps_file", __LINE__,
                 [&] { return zt::ssb("%s result_data (from %s file) is empty!", "MPS", format_name_).c_str(); });
        return false;
    }
    std::string name;
    if (!basic_saving_to_file(name, "mps") || name.empty()) return false;
    zt::global_root* root = zt::global_root::s_instance;
    zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    if (fs == nullptr || !fs->write_str_to_file(name, mps_text)) {
        log_keld(level_type::error, "save_result_mps_file", __LINE__,
                 [&] { return zt::ssb("Cannot write %s data in file: <%s>", "MPS", name).c_str(); });
        return false;
    }
    log_keld(level_type::info, "save_result_mps_file", __LINE__, [&] {
        return zt::ssb("%s data [size = %zd] from %s file <%s> successfully saved to file <%s>", "MPS",
                       static_cast<int64_t>(mps_text.size()), format_name_, storage_->get_file_name(), name)
            .c_str();
    });
    return true;
}

} // namespace zt::keld
