// Export of a solver's formula: traversal of its clauses and extension entries, the DIMACS and
// extension writers, and the copy into a fresh solver.
#include "engines/vaza/cd_solver.h"

#include "core/file_system.h"
#include "core/static_string.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/iterators.h"
#include "engines/vaza/vaza_log.h"

#include <string>

namespace vaza {

// Hands the frozen root units to the iterator before the core's clauses, and a false from the
// first walk skips the second. A false result therefore means either a refused state or a walk
// that did not finish.
bool cd_solver::traverse_clauses(ClauseIterator& it) const {
    if (!require_valid_state("traverse_clauses")) return false;
    if (!external->traverse_all_frozen_units_as_clauses(it)) return false;
    return internal->traverse_clauses(it);
}

// Units go ahead of the stack, so they count as newer than every stack entry; the forward walk
// puts them last for the same reason.
bool cd_solver::traverse_witnesses_backward(WitnessIterator& it) const {
    if (!require_valid_state("traverse_witnesses_backward")) return false;
    if (!external->traverse_all_non_frozen_units_as_witnesses(it)) return false;
    return external->traverse_witnesses_backward(it);
}

bool cd_solver::traverse_witnesses_forward(WitnessIterator& it) const {
    if (!require_valid_state("traverse_witnesses_forward")) return false;
    if (!external->traverse_witnesses_forward(it)) return false;
    return external->traverse_all_non_frozen_units_as_witnesses(it);
}

// Walks the clauses twice, once to count them for the header and once to produce the text.
// Restoring comes before both walks, since clauses brought back after the count would make the
// header wrong. It also changes the core, which is why this method is not const.
bool cd_solver::write_dimacs(const std::string& path, int min_max_var) {
    if (!require_valid_state("write_dimacs")) return false;
    internal->restore_clauses();
    ClauseCounter counter;
    traverse_clauses(counter);
    if (path.empty()) {
        log_line(log_warning, "write_dimacs", __LINE__, [] { return "File name for cd_solver.write_dimacs is empty."; });
        return false;
    }
    // A path that refuse_nul_path rejects becomes a null file and so shares the failure branch of
    // a failed open.
    const std::shared_ptr<zt::fs::i_file> file =
        zt::fs::refuse_nul_path("write_dimacs", path) ? nullptr : zt::fs::service().open_write_file(path);
    if (!file) {
        log_line(log_warning, "write_dimacs", __LINE__, [&path] {
            return zt::ssb("Failed to open DIMACS file <%s> for writing", path.c_str()).c_str();
        });
        return false;
    }
    // With a largest variable of 7, 25 clauses and min_max_var 10 the header is "p cnf 10 25";
    // with min_max_var 0 it is "p cnf 7 25".
    const int vars = counter.max_var > min_max_var ? counter.max_var : min_max_var;
    const std::string header = "p cnf " + std::to_string(vars) + ' ' + std::to_string(counter.clauses) + '\n';
    if (file->write_buf(header.data(), header.size()) < header.size()) {
        log_line(log_warning, "write_dimacs", __LINE__, [&header, &path] {
            return zt::ssb("Writing header <%s> to DIMACS file <%s> failed.", header.c_str(), path.c_str()).c_str();
        });
        return false;
    }
    // The clause text is collected in memory in full, so a failed walk writes no clause lines,
    // though the header is already out.
    std::string text;
    ClauseStringWriter writer(&text);
    if (!traverse_clauses(writer)) {
        log_line(log_warning, "write_dimacs", __LINE__,
                 [&text] { return zt::ssb("Traverse clauses failed. String: <%s>", text.c_str()).c_str(); });
        return false;
    }
    // A formula without clauses is a success with nothing after the header. Fewer bytes written
    // than asked for counts as failure.
    if (!text.empty() && file->write_buf(text.data(), text.size()) < text.size()) {
        log_line(log_warning, "write_dimacs", __LINE__, [&path] {
            return zt::ssb("Writing all clauses to DIMACS file <%s> failed.", path.c_str()).c_str();
        });
        return false;
    }
    return true;
}

// The text is complete before the path is touched, so a failed walk leaves a file already there as
// it was.
bool cd_solver::write_extension(const std::string& path) {
    if (!require_valid_state("write_extension")) return false;
    std::string text;
    WitnessStringWriter writer(&text);
    if (!traverse_witnesses_backward(writer)) {
        log_line(log_warning, "write_extension", __LINE__, [&text] {
            return zt::ssb("Traverse witnesses_backward failed. String: <%s>", text.c_str()).c_str();
        });
        return false;
    }
    // The file service refuses to write empty text, so an empty stack is written as an empty file
    // by the same whole-file rule.
    const bool written =
        !zt::fs::refuse_nul_path("write_extension", path) &&
        (text.empty() ? zt::fs::write_whole_file(path, [](zt::fs::i_file&) { return true; }) ==
                            zt::fs::write_result::written
                      : zt::fs::service().write_str_to_file(path, text));
    if (!written) {
        log_line(log_warning, "write_extension", __LINE__, [&path] {
            return zt::ssb("Writing all witnesses to DIMACS file <%s> failed.", path.c_str()).c_str();
        });
        return false;
    }
    return true;
}

// Internal numbers of one variable can differ between the solvers, so each external index goes
// through both maps: external 5 may be internal 3 here and 5 there.
void External::copy_flags(External& other) const {
    const int n = max_var < other.max_var ? max_var : other.max_var;
    for (int v = 1; v <= n; ++v) {
        const int a = ext_to_int[static_cast<size_t>(v)];
        const int b = other.ext_to_int[static_cast<size_t>(v)];
        // The zero tests must come first, because 0 means no internal variable and must not reach
        // active or flags.
        if (a == 0 || b == 0 || !internal->active(a) || !other.internal->active(b)) continue;
        const Flags& from = internal->flags(a);
        Flags& to = other.internal->flags(b);
        // Only these four marks are carried over; the other fields of the target's flags keep
        // their values.
        to.elim = from.elim;
        to.subsume = from.subsume;
        to.ternary = from.ternary;
        to.block = from.block;
    }
}

// Needs a READY state, which unlike VALID leaves out ADDING, so a half-entered clause blocks the
// copy.
bool cd_solver::copy(cd_solver& other) const {
    if (!require_ready_state("copy")) return false;
    if (other.state != CONFIGURING) {
        log_line(log_error, "copy", __LINE__, [] { return "Target solver already modified"; });
        return false;
    }
    ClauseCopier clauses(&other);
    traverse_clauses(clauses);
    WitnessCopier witnesses(other.external);
    traverse_witnesses_forward(witnesses);
    // Marks come last because copy_flags skips variables that the target does not know yet, and
    // copying the clauses is what introduces them.
    external->copy_flags(*other.external);
    return true;
}

} // namespace vaza
