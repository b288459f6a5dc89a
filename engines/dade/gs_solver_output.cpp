// Outputs of gs_solver: statistics lines, the DIMACS dump of the clause set and the DRAT writer.
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/dade/dade_env.h"
#include "engines/dade/dade_log.h"
#include "engines/dade/dade_param.h"
#include "engines/dade/gs_solver.h"

#include <cstring>
#include <filesystem>

namespace dade {

// Writes the solver's state out as statistics lines, as a DIMACS clause set and as DRAT proof
// lines. For DIMACS, the path overload opens the file and calls the stream overload, which numbers
// the variables and counts the clauses in a first pass, writes the header, and then writes each
// clause with the same map. mapVar supplies that dense numbering, starting from 0 in order of
// first use. The DRAT writer builds each line in memory and sends it to drat_file_.
int mapVar(int v, zt::zt_vector<int>& map, int& max) {
    if (v < static_cast<int>(map.size()) && map[static_cast<size_t>(v)] != -1) return map[static_cast<size_t>(v)];
    // New slots hold -1, meaning not yet numbered. If variable 7 comes first and 2 next, they get
    // 0 and 1, and max ends at 2, the number of variables used.
    if (static_cast<int>(map.size()) < v + 1) map.resize(static_cast<size_t>(v) + 1, -1);
    map[static_cast<size_t>(v)] = max++;
    return map[static_cast<size_t>(v)];
}

void gs_solver::printStats() const {
    const zt::global_root* root = zt::global_root::s_instance;
    const zt::store::i_param_manager* pm = root != nullptr ? root->param_manager() : nullptr;
    // Without a root or a parameter manager the lines are still logged; only a parameter that
    // reads false silences them.
    if (pm != nullptr && !pm->get_bool(dade_param::show_statistics)) return;
    const double mb = static_cast<double>(peak_memory_bytes()) / 1048576.0;
    log_line(log_info, "printStats", __LINE__,
             [mb] { return zt::ssb("Memory used           : %.3f MB", mb).c_str(); });
    const auto us = static_cast<uint64_t>(span(solve_watch_));
    log_line(log_info, "printStats", __LINE__,
             [us] { return zt::ssb("CPU time              : %s", flex_time(us)).c_str(); });
}

bool gs_solver::write_string_to_file(const std::string& text, std::FILE* f) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

bool gs_solver::write_string_to_file(const std::string& text) {
    if (drat_file_ == nullptr) return false;
    return write_string_to_file(text, drat_file_);
}

// Stores seven bits per byte, lowest group first, with the top bit set while more bytes follow.
// 300 becomes 0xAC 0x02: 300 & 127 is 44, plus 128 gives 172, and 300 >> 7 is 2.
void gs_solver::write_lit_to_string(int value, std::string& out) {
    auto n = static_cast<uint32_t>(value);
    while (n >= 128) {
        out.push_back(static_cast<char>(n | 0x80u));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

void gs_solver::addToDrat(const zt::zt_vector<Lit>& lits, bool add) {
    std::string text;
    if (drat_binary_) {
        text.push_back(add ? 'a' : 'd');
        // Adding 2 keeps the value 0 free for the terminator written after the loop, since the
        // first literal would otherwise be encoded as 0.
        for (const Lit l : lits) write_lit_to_string(l + 2, text);
        write_lit_to_string(0, text);
    } else {
        if (!add) text += "d ";
        for (const Lit l : lits) text += zt::ssb("%i ", (var(l) + 1) * (sign(l) ? -1 : 1)).c_str();
        text += "0\n";
    }
    write_string_to_file(text);
}

bool gs_solver::toDimacs(const char* path, const zt::zt_vector<Lit>& assumps) {
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) {
        const std::string p = path;
        log_line(log_error, "toDimacs", __LINE__, [p] { return zt::ssb("could not open file %s", p.c_str()).c_str(); });
        return false;
    }
    const bool result = toDimacs(f, assumps);
    // The error flag is read before fclose, after which the stream may not be used. fclose gets
    // its own check because it flushes buffered data and can be the first call to fail.
    const bool failed = std::ferror(f) != 0;
    const bool closed = std::fclose(f) == 0;
    if (!failed && closed) return result;
    // A failed write or close (a full device) leaves a partial dump: it is removed, not kept.
    const std::string p = path;
    log_line(log_error, "toDimacs", __LINE__, [p] { return zt::ssb("could not write file %s", p.c_str()).c_str(); });
    std::error_code ec;
    // The regular-file test keeps a device or pipe given as the path from being deleted.
    if (std::filesystem::is_regular_file(p, ec)) std::filesystem::remove(p, ec);
    return false;
}

bool gs_solver::toDimacs(std::FILE* f, const zt::zt_vector<Lit>& assumps) {
    // Once ok_ is false the stored clauses need not show the contradiction, so a minimal
    // unsatisfiable set of x and not x is written.
    if (!ok_) return write_string_to_file("p cnf 1 2\n1 0\n-1 0\n", f);
    zt::zt_vector<int> map;
    int max = 0;
    size_t count = 0;
    for (const CRef cr : clauses_) {
        const Clause& c = arena_[cr];
        // The clause writer applies the same two filters, satisfied clauses and false literals. If
        // the two passes differed, the header would not match the body.
        if (satisfied(c)) continue;
        ++count;
        for (uint32_t j = 0; j < c.size(); ++j)
            if (value(c[j]) != l_False) mapVar(var(c[j]), map, max);
    }
    // Assumption variables are numbered before the header so that its count covers them.
    for (const Lit a : assumps) mapVar(var(a), map, max);
    // max is final here, so later mapVar calls only look numbers up. Two open clauses and one
    // assumption over three variables give "p cnf 3 3".
    std::string text = zt::ssb("p cnf %d %zd\n", max, count + assumps.size()).c_str();
    for (const Lit a : assumps)
        text += zt::ssb("%s%d 0\n", sign(a) ? "-" : "", mapVar(var(a), map, max) + 1).c_str();
    write_string_to_file(text, f);
    bool all = true;
    // The writer is called before all is tested, so a false result for one clause does not stop
    // the following ones from being written.
    for (const CRef cr : clauses_) all = toDimacs(f, arena_[cr], map, max) && all;
    return all;
}

bool gs_solver::toDimacs(std::FILE* f, Clause& c, zt::zt_vector<int>& map, int& max) {
    if (satisfied(c)) return false;
    std::string text;
    // The number is raised by one because DIMACS counts variables from 1 and uses 0 to end a
    // clause.
    for (uint32_t i = 0; i < c.size(); ++i)
        if (value(c[i]) != l_False)
            text += zt::ssb("%s%d ", sign(c[i]) ? "-" : "", mapVar(var(c[i]), map, max) + 1).c_str();
    text += "0\n";
    return write_string_to_file(text, f);
}

} // namespace dade
