// The engine's command-line layer for a front end: the proof and quiet flags from the parameters,
// the three informational options, the CNF file test and the usage texts. The engine's own run
// calls none of them.
#include <cstring>
#include <string>

#include "core/core_param.h"
#include "core/file_system.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/rure/engine/rure_algorithm.h"
#include "engines/rure/rure_param.h"

namespace rure {

namespace {

zt::store::i_param_manager* params() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

// The length test comes first so that the pointer does not start before the path. The comparison
// is case-sensitive: "a.cnf" matches ".cnf", "a.CNF" does not, and a path that is just ".cnf"
// does.
bool ends_with(const char* path, const char* suffix) {
    const size_t n = std::strlen(path);
    const size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(path + n - m, suffix) == 0;
}

} // namespace

// Call this before the file test and the usage builders: they read the two members, not the
// parameters, and both members start as false. Without a manager both are set to false.
void rure_algorithm_impl::parse_options() {
    const zt::store::i_param_manager* pm = params();
    proof_use = pm != nullptr && pm->get_bool(rure_param::proof_use);
    quiet_mode_use = pm != nullptr && pm->get_bool(rure_param::quiet_mode_use);
}

// True means the option was recognised and the front end can exit with code zero; null and unknown
// options give false. The match is exact, so "-help" is not taken.
bool rure_algorithm_impl::parsed_one_option_and_return_zero_exit_code(const char* option) {
    if (option == nullptr) return false;
    if (std::strcmp(option, "-h") == 0) {
        // The short usage is built for a front end to show; the engine itself writes nothing.
        const std::string text = print_common_usage();
        (void)text;
        return true;
    }
    if (std::strcmp(option, "--help") == 0) {
        // Without a manager nothing is printed, yet the option still counts as handled.
        if (const zt::store::i_param_manager* pm = params())
            pm->print_values(pm->get_bool(zt::core_param::show_parameters_help));
        return true;
    }
    return std::strcmp(option, "--version") == 0;
}

bool rure_algorithm_impl::most_likely_existing_cnf_file(const char* path) const {
    // With proofs off, no path is accepted and the file system is not asked at all.
    if (!proof_use || path == nullptr) return false;
    const zt::global_root* root = zt::global_root::s_instance;
    const zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    // A missing root or file system gives the same false as an unreadable path, so false does not
    // prove that the file is absent.
    if (fs == nullptr || !fs->access_to_file_or_dir(path, zt::fs::access_mode::readable)) return false;
    return ends_with(path, ".dimacs") || ends_with(path, ".cnf");
}

// Joins the fixed text with the force and file parts, so its content follows both flags: proof_use
// adds the "-f" entry and the proof sentence, and quiet_mode_use removes the logging options.
std::string rure_algorithm_impl::print_common_usage() const {
    std::string text = "usage: zevodo_bin [ <option> ... ] [ <dimacs> [ <proof> ] ]\n";
    text += "where '<option>' is one of the following common options:   -h      print this list of common "
            "command line options   --help  print complete list of command line options.\n";
    text += print_force_usage();
    if (!quiet_mode_use) {
        text += "  -l      increase logging level (implies '-v' twice)\n";
        text += "  -n      do not print satisfying assignment\n";
        text += "  -q      suppress all messages\n";
        text += "  -s      print complete statistics\n";
        text += "  -v      increase verbose level\n";
    }
    text += print_common_dimacs_and_proof_usage();
    return text;
}

// Empty with proofs off, so callers can append it without a test of their own.
std::string rure_algorithm_impl::print_force_usage() const {
    return proof_use ? "  -f      force writing proofs (to existing CNF alike file) " : "";
}

std::string rure_algorithm_impl::print_common_dimacs_and_proof_usage() const {
    std::string text = "Furthermore '<dimacs>' is the input file in DIMACS format. ";
    if (proof_use) text += "If '<proof>' is specified then a proof trace is written. ";
    return text;
}

// The branch is picked by proof_use at run time, so the same program can return either text.
std::string rure_algorithm_impl::print_complete_dimacs_and_proof_usage() const {
    std::string text = "Furthermore '<dimacs>' is the input file in DIMACS format. ";
    if (proof_use) {
        text += "If '<proof>' is specified then a proof trace is written to the given file. If the file name is "
                "'-' then the proof is written '<stdout>'. ";
        text += "In this case the ASCII version of the DRAT format is used.  For real files the binary proof "
                "format is used unless '--no-binary' is specified. ";
        text += "The solver was built without POSIX support. Thus compressed and unlocked reading and writing "
                "are not available. ";
        text += "This is usually enforced by the '-p' (pedantic) configuration. If you need compressed reading "
                "and writing then configure and build the solver without '-p'. This will also speed-up file I/O. ";
    } else {
        text += "The solver was built without proof support. If you need proofs use a configuration without "
                "'--no-proofs' nor '--ultimate'. ";
    }
    return text;
}

// The names are padded to eight characters, which lines the descriptions up: "sat" gets five
// spaces after it and "default" one, before the separating space.
std::string rure_algorithm_impl::zevodo_configuration_usage() const {
    std::string text;
    text += zt::ssb("  --%-8s %s\n", "basic", "basic CDCL solving ('--plain' but no restarts, minimize, reduce)").c_str();
    text += zt::ssb("  --%-8s %s\n", "default", "default configuration").c_str();
    text += zt::ssb("  --%-8s %s\n", "plain", "plain CDCL solving without advanced techniques").c_str();
    // The numbers are filled in by the format, so this line ends in "('--target=2
    // --restartint=50')".
    text += zt::ssb("  --%-8s %s ('--target=%d --restartint=%d')\n", "sat", "target satisfiable instances", 2, 50).c_str();
    text += zt::ssb("  --%-8s %s ('--stable=%d')\n", "unsat", "target unsatisfiable instances", 0).c_str();
    return text;
}

} // namespace rure
