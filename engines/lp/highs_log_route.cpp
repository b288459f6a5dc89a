// The hooks HiGHS calls at run time: the log sink (lines reach the log manager under module vevo,
// with the function name and line the routing function reports), the local MIP runner, the stop
// check of presolve, and the files HiGHS writes, which follow the system's whole-file rule.
#include <cerrno>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/file_open.h"
#include "core/log_manager.h"
#include "core/output_file.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/highs_log/tvx_highs_hooks.h"
#include "engines/lp/highs_log/tvx_highs_log.h"
#include "engines/lp/localmip/lm_launcher.h"

namespace linhg {

namespace {

// Without a manager HiGHS's lines go where the options of the call that logs them say (HiGHS hands
// over only the lines output_flag, log_to_console and log_file let through): the console in the
// form of its errors, the log file in the same form.
void sink_to_log_manager(int level, const char* function, int line, const char* text) {
    const highs_log_places where = current_log_places();
    const highs_line_places places{where.console, where.file};
    log_vevo(
        static_cast<zt::logs::level_type>(level), function, line, [&text] { return zt::ssb("%s", text).c_str(); },
        &places);
}

int run_launcher(const HighsLp* model, const local_mip_request& request, double& obj_value,
                 std::vector<double>& solution) {
    zt::lmip::common_settings settings;
    settings.feasibility_tol = request.feasibility_tol;
    settings.relative_cutoff = request.relative_cutoff;
    settings.absolute_cutoff = request.absolute_cutoff;
    settings.speed_lb = request.speed_lb;
    zt::lmip::local_mip_solver_launcher launcher(model, settings);
    return launcher.run(obj_value, solution);
}

// The files HiGHS has open for writing, by their stream; any thread may write a file.
struct open_outputs {
    std::mutex mutex;
    std::unordered_map<FILE*, std::unique_ptr<zt::fs::output_file>> files;
};

open_outputs& outputs() {
    static open_outputs all;
    return all;
}

FILE* open_output(const char* name) {
    try {
        auto out = std::make_unique<zt::fs::output_file>();
        if (!out->open(name)) return nullptr;
        FILE* stream = out->stream();
        open_outputs& all = outputs();
        const std::lock_guard<std::mutex> hold(all.mutex);
        all.files.emplace(stream, std::move(out));
        return stream;
    } catch (const std::exception&) {
        errno = ENOMEM;
        return nullptr;
    }
}

bool close_output(FILE* file, bool keep) {
    std::unique_ptr<zt::fs::output_file> out;
    {
        open_outputs& all = outputs();
        const std::lock_guard<std::mutex> hold(all.mutex);
        const auto it = all.files.find(file);
        if (it != all.files.end()) {
            out = std::move(it->second);
            all.files.erase(it);
        }
    }
    // A stream opened before the hooks were installed is closed as HiGHS opened it.
    if (!out) return std::fclose(file) == 0 && keep;
    return out->finish(keep) == zt::fs::write_result::written;
}

} // namespace

void route_highs_log() {
    set_highs_log_sink(&sink_to_log_manager);
    set_local_mip_runner(&run_launcher);
    // A read ends at the run's stop request or at the time limit its engine gave it.
    set_stop_check([] { return zt::fs::read_to_end_now(); });
    set_write_file_hooks(&open_output, &close_output);
}

} // namespace linhg
