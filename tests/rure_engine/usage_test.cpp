// The engine's command-line layer: the usage texts under the proof and quiet flags, the three
// informational options and the CNF file test.
#include <cstdio>
#include <string>

#include "engines/rure/engine/rure_algorithm.h"
#include "tests/app/app_test_support.h"
#include "tests/rure/rure_test_support.h"

using rure_test::contains;

namespace {

// The pieces below are joined and compared character by character, so their trailing spaces and
// line breaks are part of the expectation.
const std::string head =
    "usage: zevodo_bin [ <option> ... ] [ <dimacs> [ <proof> ] ]\n"
    "where '<option>' is one of the following common options:   -h      print this list of common command line "
    "options   --help  print complete list of command line options.\n";
// Expected only when proofs are on, since it speaks of writing them.
const std::string force = "  -f      force writing proofs (to existing CNF alike file) ";
// Expected only when quiet mode is off; all five options leave the text together.
const std::string logging =
    "  -l      increase logging level (implies '-v' twice)\n"
    "  -n      do not print satisfying assignment\n"
    "  -q      suppress all messages\n"
    "  -s      print complete statistics\n"
    "  -v      increase verbose level\n";
const std::string dimacs = "Furthermore '<dimacs>' is the input file in DIMACS format. ";
const std::string proof_line = "If '<proof>' is specified then a proof trace is written. ";

// The fixture keeps one engine per test and switches its flags between calls, so the texts are
// checked on an object that has already been used with other flags.
class usage : public rure_test::root_fixture {
protected:
    // Returns the same object on every call. A reference kept from an earlier call sees the new
    // flags as well, so a text must be taken before the next call.
    rure::rure_algorithm_impl& engine(bool proof, bool quiet) {
        pm().set_bool(rure::rure_param::proof_use, proof);
        pm().set_bool(rure::rure_param::quiet_mode_use, quiet);
        // The parameters alone do not change the engine; parse_options has to run after they are
        // set to bring them into its own flags.
        impl_.parse_options();
        return impl_;
    }
    rure::rure_algorithm_impl impl_;
};

TEST_F(usage, short_usage_under_both_flags) {
    struct row {
        bool proof, quiet;
        std::string text;
    };
    // The two flags act separately: proof adds the force line and the closing sentence, quiet
    // removes the logging block. With proof on and quiet off the force line comes before that
    // block.
    const row rows[] = {
        {false, false, head + logging + dimacs},
        {false, true, head + dimacs},
        {true, false, head + force + logging + dimacs + proof_line},
        {true, true, head + force + dimacs + proof_line},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "proof " << r.proof << " quiet " << r.quiet);
        rure::rure_algorithm_impl& e = engine(r.proof, r.quiet);
        EXPECT_EQ(e.proof_use, r.proof);
        EXPECT_EQ(e.quiet_mode_use, r.quiet);
        EXPECT_EQ(e.print_common_usage(), r.text);
        // These two texts depend on the proof flag alone, so rows that differ only in quiet expect
        // the same result.
        EXPECT_EQ(e.print_force_usage(), r.proof ? force : "");
        EXPECT_EQ(e.print_common_dimacs_and_proof_usage(), r.proof ? dimacs + proof_line : dimacs);
    }
}

TEST_F(usage, complete_paragraph_and_presets) {
    // Copied into a string here, because the call further down turns proofs off in the same
    // engine.
    const std::string with_proofs = engine(true, false).print_complete_dimacs_and_proof_usage();
    EXPECT_EQ(with_proofs,
              dimacs +
                  "If '<proof>' is specified then a proof trace is written to the given file. If the file name is "
                  "'-' then the proof is written '<stdout>'. In this case the ASCII version of the DRAT format is "
                  "used.  For real files the binary proof format is used unless '--no-binary' is specified. The "
                  "solver was built without POSIX support. Thus compressed and unlocked reading and writing are not "
                  "available. This is usually enforced by the '-p' (pedantic) configuration. If you need compressed "
                  "reading and writing then configure and build the solver without '-p'. This will also speed-up "
                  "file I/O. ");
    EXPECT_EQ(engine(false, false).print_complete_dimacs_and_proof_usage(),
              dimacs + "The solver was built without proof support. If you need proofs use a configuration without "
                       "'--no-proofs' nor '--ultimate'. ");
    // The flags are still those of the last call, both off.
    EXPECT_EQ(impl_.zevodo_configuration_usage(),
              "  --basic    basic CDCL solving ('--plain' but no restarts, minimize, reduce)\n"
              "  --default  default configuration\n"
              "  --plain    plain CDCL solving without advanced techniques\n"
              "  --sat      target satisfiable instances ('--target=2 --restartint=50')\n"
              "  --unsat    target unsatisfiable instances ('--stable=0')\n");
}

TEST_F(usage, informational_options_and_the_cnf_file_test) {
    rure::rure_algorithm_impl& e = engine(false, false);
    struct option_row {
        const char* option;
        // What the function returns: whether the option is one of the three it handles.
        bool known;
        bool prints;
    };
    // Options must match as a whole and in the same case, so "--versions" and "-H" are refused.
    // Null and the empty string are refused too. "-h" and "--version" are known, yet no console
    // text is expected from them.
    const option_row options[] = {
        {"-h", true, false},       {"--help", true, true}, {"--version", true, false}, {"-v", false, false},
        {"--versions", false, false}, {"-H", false, false},  {"", false, false},          {nullptr, false, false},
    };
    for (const option_row& r : options) {
        SCOPED_TRACE(r.option != nullptr ? r.option : "(null)");
        bool known = false;
        const std::string out = capture([&] { known = e.parsed_one_option_and_return_zero_exit_code(r.option); });
        EXPECT_EQ(known, r.known);
        // One parameter name stands for the whole listing, so the test does not change whenever a
        // parameter is added.
        if (r.prints) EXPECT_TRUE(contains(out, "rure.quiet_mode_use")) << out.substr(0, 400);
        else EXPECT_EQ(out, "");
    }

    app_test::scratch_dir dir;
    // The files all exist and have the same content, so only the name can decide the answer.
    for (const char* name : {"a.cnf", "a.dimacs", "a.cnf.gz", "acnf", "cnf"}) app_test::write_file(dir.path() + "/" + name, "p cnf 0 0\n");
    struct file_row {
        const char* name;
        bool with_proofs;
    };
    // The suffix must be the last part and include its dot: "a.cnf.gz" ends in something else, and
    // "acnf" and "cnf" have no dot. "missing.cnf" has the right name, but no such file was
    // written.
    const file_row files[] = {
        {"a.cnf", true}, {"a.dimacs", true}, {"a.cnf.gz", false}, {"acnf", false}, {"cnf", false}, {"missing.cnf", false},
    };
    for (const file_row& r : files) {
        SCOPED_TRACE(r.name);
        const std::string path = dir.path() + "/" + r.name;
        // With proofs off the answer is false even for a.cnf. The next line asks the same engine
        // again with proofs on.
        EXPECT_FALSE(engine(false, false).most_likely_existing_cnf_file(path.c_str()));
        EXPECT_EQ(engine(true, false).most_likely_existing_cnf_file(path.c_str()), r.with_proofs);
    }
    EXPECT_FALSE(engine(true, false).most_likely_existing_cnf_file(nullptr));
    // A path shorter than the suffix.
    EXPECT_FALSE(engine(true, false).most_likely_existing_cnf_file("f"));
}

} // namespace
