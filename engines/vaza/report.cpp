// Progress lines: a type letter and fifteen figures, with a three-row header every twenty lines,
// logged at info on module vaza when reports are on.
#include "engines/vaza/report.h"

#include "core/static_string.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <cstring>

namespace vaza {

// Builds and logs the progress table. InternalState::report fills a fresh report_store, whose init
// formats the figures first and then derives each column's centre from the width of its value.
// Header and value line therefore have to come from the same store. lim.report counts the lines
// left until the next header.
report_data::report_data(const char* n, int precision, int min_width, double v) : name(n) {
    // A negative precision means a percentage without decimals. The percent sign is not counted in
    // min_width: at width 2, 7 becomes " 7%" and 42 becomes "42%".
    const int p = precision < 0 ? 0 : precision;
    const bool percent = precision < 0;
    // The format string is itself formatted, so doubled percent signs survive as single ones:
    // precision 2 yields "%.2f".
    std::string fmt = zt::ssb("%%.%df", p).c_str();
    value = zt::ssb(fmt.c_str(), v).c_str();
    if (static_cast<int>(value.size()) < min_width) {
        fmt = percent ? zt::ssb("%%%d.%df%%%%", min_width, p).c_str() : zt::ssb("%%%d.%df", min_width, p).c_str();
        value = zt::ssb(fmt.c_str(), v).c_str();
    } else if (percent) {
        value += "%";
    }
}

void report_data::print_header(char* row) const {
    const int half = static_cast<int>((name.size() + 1) / 2);
    // The 2 takes back the extra offset in the centres set by init. For "seconds" over "12.34",
    // centre is 7 and half is 4, so the name starts at 1 and spans 1 to 7 over a value at 2 to 6.
    const int at = centre - half - 2;
    if (at - 1 >= 0) row[at - 1] = ' ';
    if (at >= 0) std::memcpy(row + at, name.data(), name.size());
}

void report_store::init(InternalState& s, int external_variables) {
    const Stats& st = s.stats;
    const double seconds = param_bool(vaza_param::report_solve) ? s.profiler.solve_time() : now_sec() - st.start_time;
    const double mb = static_cast<double>(app_memory_bytes(false)) / 1048576.0;
    const double mv = s.max_var;
    // A zero total, as with no variables, yields 0 instead of a division by zero.
    auto pct = [](double a, double b) { return b != 0 ? 100.0 * a / b : 0.0; };
    columns.clear();
    columns.emplace_back("seconds", 2, 5, seconds);
    columns.emplace_back("MB", 0, 2, mb);
    columns.emplace_back("level", 0, 2, s.averages.current.level.value);
    columns.emplace_back("reductions", 0, 1, static_cast<double>(st.reductions));
    columns.emplace_back("restarts", 0, 3, static_cast<double>(st.restarts));
    columns.emplace_back("conflicts", 0, 4, static_cast<double>(st.conflicts));
    columns.emplace_back("redundant", 0, 4, static_cast<double>(st.current.redundant));
    columns.emplace_back("trail", -1, 2, pct(s.averages.current.trail.slow.value, mv));
    columns.emplace_back("glue", 0, 1, s.averages.current.glue.slow.value);
    columns.emplace_back("irredundant", 0, 4, static_cast<double>(st.current.irredundant));
    columns.emplace_back("variables", 0, 3, static_cast<double>(st.active));
    columns.emplace_back("remaining", -1, 2, pct(static_cast<double>(st.active), external_variables));
    columns.emplace_back("best", -1, 2, pct(static_cast<double>(s.best_assigned), mv));
    columns.emplace_back("target", -1, 2, pct(static_cast<double>(s.target_assigned), mv));
    columns.emplace_back("maxvar", 0, 2, external_variables);
    // Starts two beyond the real position of the first value, which follows the type letter and a
    // space; print_header subtracts the 2 again.
    int pos = 4;
    for (report_data& c : columns) {
        const int len = static_cast<int>(c.value.size());
        c.centre = pos + (len + 1) / 2;
        pos += len + 1;
    }
}

void InternalState::report(char type, int) {
    if (!opts.report) return;
    // log1 overrides both quiet mode and a verbosity of zero.
    if (!opts.log1 && (opts.quiet_mode || opts.verbose_level <= 0)) return;
    reported = true;
    report_store store;
    store.init(*this, external_max_var);
    if (lim.report > 0) {
        --lim.report;
    } else {
        int width = 4;
        for (const report_data& c : store.columns) width += static_cast<int>(c.value.size()) + 1;
        // Spare room for names that reach beyond the last value, since print_header copies without
        // a bounds check; trailing blanks are cut before logging.
        width += 20;
        for (size_t r = 0; r < 3; ++r) {
            std::string row(static_cast<size_t>(width), ' ');
            // Neighbouring columns go to different rows, columns 0, 3, 6 to the first, so that
            // long names over narrow values do not run into each other.
            for (size_t k = r; k < store.columns.size(); k += 3) store.columns[k].print_header(row.data());
            while (!row.empty() && row.back() == ' ') row.pop_back();
            log_line(log_info, "report", __LINE__, [&row] { return row.c_str(); });
        }
        // The line printed below is the first of the twenty, which leaves 19 without a header.
        lim.report = 19;
    }
    std::string line(1, type);
    for (const report_data& c : store.columns) {
        line += ' ';
        line += c.value;
    }
    log_line(log_info, "report", __LINE__, [&line] { return line.c_str(); });
    flush_log();
}

} // namespace vaza
