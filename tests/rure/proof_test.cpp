// DRAT proofs and the internal checker. The line formats against the byte sequences the format
// fixes; whole proofs of formulas unsatisfiable by construction (or by brute force) checked by an
// independent reverse-unit-propagation checker of drat_check.h, in text and binary form; debug runs
// with the internal checker on, which must report no failed check and no missing clause.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/rure/drat_check.h"
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

using P = rure::rure_param;

// The process id in the name keeps test processes running at the same time off each other's files.
// Within one process two files differ only by the name passed in.
std::string temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("rure_proof_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Fixture for tests that write proof files. Each name handed out by path() is noted in paths_, and
// TearDown deletes whatever is still listed, so a test that leaves early through an ASSERT leaves
// no file behind.
class proof : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        // Tests that need info messages in the captured output raise this level again themselves.
        root_->log_manager()->set_console_output_level(zt::logs::warning);
    }
    void TearDown() override {
        // The result is ignored because a listed file may never have been created or may already
        // be gone.
        for (const std::string& p : paths_) std::remove(p.c_str());
        root_fixture::TearDown();
    }
    // Records the path before any file exists and returns a copy, so the caller's string stays
    // valid when paths_ grows or is popped.
    std::string path(const std::string& name) {
        paths_.push_back(temp_path(name));
        return paths_.back();
    }
    // An instance on the current parameters with a proof file open.
    std::unique_ptr<rure::rure_solver> proving_solver(const std::string& file, bool binary,
                                                      rure::configuration_mode mode = rure::configuration_mode::none) {
        // Parameters are set before the instance is built and initialised. A test that wants other
        // values must therefore set them before calling this helper, not on the returned solver.
        pm().set_bool(P::proof_use, true);
        pm().set_bool(P::quiet_mode_use, true);
        pm().set_int64(P::log_level, 0);
        auto s = std::make_unique<rure::rure_solver>();
        s->configuration = mode;
        s->init();
        rure::start_param sp;
        sp.proof_path = file;
        // 0 selects the binary form and -1 the text form.
        sp.binary_proof = binary ? 0 : -1;
        s->set_start_param(sp);
        // Only an EXPECT, since ASSERT needs a function returning void: on failure the test is
        // marked failed but the caller still gets the instance.
        EXPECT_TRUE(s->write_proof());
        return s;
    }
    // Solves the unsatisfiable formula with a text proof open; the checker's lines must report no
    // failure and the proof must be accepted and end in the empty clause. Returns the instance.
    std::unique_ptr<rure::rure_solver> checked_unsat_run(const cnf& f, const std::string& name) {
        // Everything is checked with EXPECT because the function returns a value. The solver is
        // handed back so that callers can read its statistics after the proof is done.
        const std::string file = path(name);
        // A formula without variables still gets a variable count of 1.
        const int n = std::max(max_var(f), 1);
        std::unique_ptr<rure::rure_solver> s;
        int res = 0;
        // Construction, loading, solving and release all run inside the capture, so a checker
        // message from any of these stages lands in out. The solver is declared outside the lambda
        // because it must outlive it.
        const std::string out = capture([&] {
            s = proving_solver(file, false);
            load(*s, f, n);
            res = s->zevodo_solve();
            // The proof is released before the file is read below; until then written lines may
            // still sit in a buffer.
            s->zevodo_release_proof();
        });
        EXPECT_EQ(res, 20);
        EXPECT_FALSE(contains(out, "Failed to check clause")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "trying to remove non-existing clause")) << out.substr(0, 2000);
        // The independent checker starts from the original formula, not from what the solver made
        // of it, so each lemma has to be justified by the input clauses and earlier lines.
        drat_checker checker(f);
        bool empty_added = false;
        EXPECT_TRUE(checker.run(parse_text(read_file(file)), empty_added));
        EXPECT_TRUE(empty_added);
        std::remove(file.c_str());
        // Drops the entry pushed at the top of this function. This works only while nothing else
        // calls path() in between. Removing file and entry together lets loops reuse one name
        // without growing paths_.
        paths_.pop_back();
        return s;
    }
    // Probing at the first decision and after every second reduction, sweeping on.
    void probe_often() {
        // Substitution, backbone and vivification are left as they are, so each caller chooses
        // these passes itself.
        pm().set_int64(P::probe_init_interval, 0);
        pm().set_int64(P::probe_interval, 2);
        pm().set_int64(P::reduce_init_interval, 2);
        pm().set_int64(P::reduce_interval, 2);
        pm().set_bool(P::probing_use, true);
        pm().set_bool(P::sweep_use, true);
    }
    // Files still to be deleted in TearDown. Loops that clean up after each round pop their own
    // entry, which must be the last one.
    std::vector<std::string> paths_;
};

// ---- line formats ---------------------------------------------------------------------------------

TEST_F(proof, line_bytes_in_text_and_binary_form) {
    // One case: write must append exactly one proof line, and text and binary are the full
    // expected file contents in the two forms.
    struct row {
        const char* name;
        std::function<void(rure::rure_solver&)> write;
        std::string text;
        bytes binary;
    };
    // With tumble off, external variable v keeps internal index v-1, so a positive literal has
    // code 2(v-1) and a negative one 2(v-1)+1. Code 8 is thus 5 and code 3 is -2, which the
    // expected lines below rely on.
    pm().set_bool(P::tumble_use, false);
    // In binary form a line opens with 0x61 for an addition or 0x64 for a deletion, and a literal
    // v becomes 2v, or 2v+1 when negative: 5 gives 0x0a, -2 gives 0x05. The text form marks only
    // deletions, with a leading d.
    const std::vector<row> rows = {
        {"empty clause", [](rure::rure_solver& s) { s.zevodo_add_empty_to_proof(); }, "0\n", {0x61, 0x00}},
        {"unit 5", [](rure::rure_solver& s) { s.zevodo_add_unit_to_proof(8); }, "5 0\n", {0x61, 0x0a, 0x00}},
        {"deletion of 1 -2", [](rure::rure_solver& s) { s.zevodo_delete_binary_from_proof(0, 3); }, "d 1 -2 0\n",
         {0x64, 0x02, 0x05, 0x00}},
        {"multi-byte literals",
         [](rure::rure_solver& s) {
             // These values cross the limits of the 7-bit groups. 64 becomes 128, which needs two
             // bytes, 0x80 0x01. -8192 becomes 16385, which needs three, 0x81 0x80 0x01, the
             // middle one carrying only zero bits and the continuation flag. The literals are
             // already external, so they may lie outside the five loaded variables.
             const int lits[2] = {64, -8192};
             s.zevodo_delete_external_from_proof(2, lits);
         },
         "d 64 -8192 0\n", {0x64, 0x80, 0x01, 0x81, 0x80, 0x01, 0x00}},
        {"three internal literals",
         [](rure::rure_solver& s) {
             // Codes 1, 2 and 5 are the literals -1, 2 and -3, written in binary as 3, 4 and 7.
             // The order given is kept.
             const uint32_t lits[3] = {1, 2, 5};
             s.zevodo_add_lits_to_proof(3, lits);
         },
         "-1 2 -3 0\n", {0x61, 0x03, 0x04, 0x07, 0x00}},
    };
    for (const row& r : rows) {
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(testing::Message() << r.name << (binary ? " binary" : " text"));
            // The row index comes from the address of r, so r must stay a reference into rows. The
            // prefix separates the binary file from the text file of the same row.
            const std::string file = path(std::string(binary ? "b_" : "t_") + std::to_string(&r - rows.data()));
            auto s = proving_solver(file, binary);
            // Gives the solver variables 1 to 5, so that the internal codes used by the rows can
            // be mapped back. Loading this clause must not write to the proof itself, or the count
            // of one line below would fail.
            ASSERT_TRUE(load(*s, {{1, 2, 3, 4, 5}}, 5));
            r.write(*s);
            EXPECT_EQ(s->proof->lines, 1u);
            s->zevodo_release_proof();
            const bytes got = read_file(file);
            if (binary) EXPECT_EQ(got, r.binary);
            else EXPECT_EQ(as_text(got), r.text);
        }
    }
}

TEST_F(proof, internal_literals_map_through_the_export_table) {
    // With tumble on, the first variable seen (7) becomes internal variable 0: code 1 is -7.
    const std::string file = path("map");
    auto s = proving_solver(file, false);
    // The order inside the clause matters: 7 comes first and so takes index 0. Were the code
    // printed without the export table, the line would read -1 instead of -7.
    ASSERT_TRUE(load(*s, {{7, 1, 2}}, 7));
    s->zevodo_add_unit_to_proof(1);
    s->zevodo_release_proof();
    EXPECT_EQ(as_text(read_file(file)), "-7 0\n");
}

// The order of the two lines is the point. A checker verifies the short clause while the old one
// is still present; with the deletion first, the derivation could lack the clause it rests on.
TEST_F(proof, shrinking_adds_the_short_clause_before_deleting_the_old_one) {
    pm().set_bool(P::tumble_use, false);
    for (const bool with_keep : {false, true}) {
        SCOPED_TRACE(with_keep);
        const std::string file = path(with_keep ? "shrink_keep" : "shrink");
        auto s = proving_solver(file, false);
        // 3 is false at the root.
        ASSERT_TRUE(load(*s, {{-3}, {1, 2, 3, 4}}, 4));
        // The clause is built by hand in an aligned stack buffer. Its codes 0, 2 and 4 are the
        // literals 1, 2 and 3.
        alignas(16) rure::dsize_t words[2];
        auto* c = reinterpret_cast<rure::clause*>(words);
        c->set_size(3);
        c->set_lit(0, 0);
        c->set_lit(1, 2);
        c->set_lit(2, 4);
        // The second argument is the code of the literal to drop, here 2. Literal 3 is false at
        // the root and falls away as well, leaving the unit 1, unless its code 4 is passed as the
        // one to keep, which leaves (1 3). The deletion line names all three old literals in both
        // cases.
        s->zevodo_shrink_clause_in_proof(*c, 2, with_keep ? 4 : rure::INVALID_LIT);
        s->zevodo_release_proof();
        EXPECT_EQ(as_text(read_file(file)), with_keep ? "1 3 0\nd 1 2 3 0\n" : "1 0\nd 1 2 3 0\n");
    }
}

TEST_F(proof, without_an_open_file_nothing_is_counted_and_a_bad_path_fails) {
    auto s = std::make_unique<rure::rure_solver>();
    s->init();
    // The proof object is attached without calling init on it, so it exists but has no open file.
    s->proof = std::make_shared<rure::proof_t>(s.get());
    s->zevodo_add_empty_to_proof();
    s->zevodo_add_unit_to_proof(0);
    // The counters are unsigned, so a zero sum stands for all three being zero.
    EXPECT_EQ(s->proof->lines + s->proof->added + s->proof->literals, 0u);
    // A folder that cannot be created: the open fails with its message.
    const std::string blocker = path("blocker");
    // The blocker is a regular file, so no folder can be created beneath it. The temporary stream
    // closes at the end of the statement, and the file is in place before init runs.
    std::ofstream(blocker) << "x";
    const std::string out = capture([&] { EXPECT_FALSE(s->proof->init(blocker + "/sub/proof.drat", false)); });
    EXPECT_TRUE(contains(out, "Failed to open proof file <" + blocker + "/sub/proof.drat> for writing"));
    EXPECT_FALSE(s->proof->is_open());
}

// ---- whole proofs -------------------------------------------------------------------------------

struct unsat_item {
    // More than a label: the whole-proof test looks for names starting with pigeonhole or parity
    // to decide whether a minimum number of lines is required.
    std::string name;
    cnf f;
};

// Builds the same list on each call, since the random formulas depend only on their seeds.
std::vector<unsat_item> unsat_items() {
    std::vector<unsat_item> items = {{"pigeonhole 5", pigeonhole(5)},
                                     {"pigeonhole 6", pigeonhole(6)},
                                     {"pigeonhole 7", pigeonhole(7)},
                                     {"parity 8", parity_contradiction(8)},
                                     {"parity 24", parity_contradiction(24)},
                                     {"unit contradiction", {{3}, {-3}}}};
    // Over-constrained random 3-SAT, unsatisfiable by brute force.
    int found = 0;
    // Odd seeds give 16 variables and 96 clauses, even seeds 20 variables and 120 clauses. The
    // variable counts stay small because brute force may have to try up to 2^20 assignments.
    // Satisfiable draws are skipped, and the seed limit ends the search if too few turn up.
    for (uint32_t seed = 1; found < 4 && seed < 200; ++seed) {
        const int n = seed % 2 ? 16 : 20;
        const cnf f = random_ksat(n, n * 6, 3, seed * 31u);
        if (brute_force_sat(f, n)) continue;
        items.push_back({"random 3-SAT " + std::to_string(n) + " seed " + std::to_string(seed), f});
        ++found;
    }
    // Without this check a change in the generator could quietly shrink the list.
    EXPECT_EQ(found, 4);
    return items;
}

TEST_F(proof, proofs_of_unsatisfiable_formulas_are_accepted_and_end_in_the_empty_clause) {
    const auto items = unsat_items();
    for (const rure::configuration_mode mode : {rure::configuration_mode::plain, rure::configuration_mode::none}) {
        for (const unsat_item& it : items) {
            for (const bool binary : {false, true}) {
                SCOPED_TRACE(testing::Message() << it.name << " mode " << int(mode) << (binary ? " binary" : " text"));
                const std::string file = path("run");
                auto s = proving_solver(file, binary, mode);
                const int n = std::max(max_var(it.f), 1);
                load(*s, it.f, n);
                // 20 is the answer for unsatisfiable, 10 for satisfiable. A failing ASSERT leaves
                // the whole test at once; the file is then still in paths_ and goes in TearDown.
                ASSERT_EQ(s->zevodo_solve(), 20);
                EXPECT_FALSE(s->internal_error);
                s->zevodo_release_proof();
                const bytes data = read_file(file);
                std::vector<drat_line> lines;
                // Binary parsing can fail on malformed bytes and reports that by its result, while
                // the text parser returns its lines directly.
                if (binary) ASSERT_TRUE(parse_binary(data, lines));
                else lines = parse_text(data);
                drat_checker checker(it.f);
                bool empty_added = false;
                // Two separate demands: each added line must follow when its turn comes, and the
                // empty clause must be among the additions. A proof with sound lemmas that stops
                // early passes the first and fails the second.
                EXPECT_TRUE(checker.run(lines, empty_added));
                EXPECT_TRUE(empty_added);
                // Pigeonhole and parity need learned lemmas, not only the empty clause.
                if (it.name.rfind("pigeonhole", 0) == 0 || it.name.rfind("parity", 0) == 0) { EXPECT_GT(lines.size(), 3u); }
                std::remove(file.c_str());
                paths_.pop_back();
            }
        }
    }
}

TEST_F(proof, proofs_stay_valid_with_compaction_at_every_reduction) {
    pm().set_int64(P::compact_lim, 0);
    pm().set_int64(P::reduce_init_interval, 2);
    pm().set_int64(P::reduce_interval, 2);
    // Debug mode together with check level 2 gives the solver its internal checker, so each run is
    // checked from inside as well as through its proof file.
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    root_->log_manager()->set_console_output_level(zt::logs::info);
    uint64_t compacted = 0;
    for (const unsat_item& it : unsat_items()) {
        SCOPED_TRACE(it.name);
        // The temporary solver lives until the end of this statement, long enough for its counter
        // to be read. The sum runs over all formulas because a small one may end before any
        // compaction.
        compacted += checked_unsat_run(it.f, "compact")->stats.get(rure::stat_id::compacted);
    }
    EXPECT_GT(compacted, 0u);
}

TEST_F(proof, proofs_stay_valid_with_a_walk_at_every_walking_rephase) {
    pm().set_int64(P::stable_mode, 2);
    // Short intervals, so that rephasing comes up even in runs on such small formulas.
    pm().set_int64(P::rephase_init_interval, 10);
    pm().set_int64(P::rephase_interval, 10);
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    root_->log_manager()->set_console_output_level(zt::logs::info);
    uint64_t walks = 0;
    for (const bool warm_up : {false, true}) {
        pm().set_bool(P::warm_up_use, warm_up);
        for (const unsat_item& it : unsat_items()) {
            SCOPED_TRACE(testing::Message() << it.name << " warm-up " << warm_up);
            walks += checked_unsat_run(it.f, "walk")->stats.get(rure::stat_id::walks);
        }
    }
    // The total covers both warm-up values, so this shows that walks happened, not that they
    // happened under each value.
    EXPECT_GT(walks, 0u);
}

TEST_F(proof, the_test_checker_refuses_a_lemma_that_does_not_follow) {
    // (1 2) (-1 2) imply 2 but not -2.
    const cnf f = {{1, 2}, {-1, 2}};
    // In the lines below the flag false stands for an addition and true for a deletion. Each call
    // builds a fresh checker, so no lemma or deletion carries over to the next.
    bool empty = false;
    // Checking 2 assumes -2: (1 2) then gives 1, which makes (-1 2) false, a conflict. Checking -2
    // assumes 2, which satisfies both clauses, so nothing propagates and the lemma is refused.
    EXPECT_TRUE(drat_checker(f).run({{false, {2}}}, empty));
    EXPECT_FALSE(drat_checker(f).run({{false, {-2}}}, empty));
    // After deleting (-1 2), the unit 2 no longer follows.
    EXPECT_FALSE(drat_checker(f).run({{true, {2, -1}}, {false, {2}}}, empty));
    // Pigeonhole 5 does not refute by propagation alone.
    EXPECT_FALSE(drat_checker(pigeonhole(5)).run({{false, {}}}, empty));
}

// ---- debug runs with the internal checker ---------------------------------------------------------

TEST_F(proof, debug_runs_with_the_internal_checker_report_no_failure) {
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    root_->log_manager()->set_console_output_level(zt::logs::info);
    std::vector<unsat_item> items = unsat_items();
    // The name is only a label for the trace. Whether the answer is right is judged from res
    // further down, so the test holds even if one of these formulas were unsatisfiable.
    for (uint32_t seed = 1; seed <= 6; ++seed) items.push_back({"sat " + std::to_string(seed), random_ksat(20, 70, 3, seed)});
    for (const rure::configuration_mode mode : {rure::configuration_mode::plain, rure::configuration_mode::none}) {
        for (const unsat_item& it : items) {
            SCOPED_TRACE(testing::Message() << it.name << " mode " << int(mode));
            const std::string file = path("debug");
            const int n = std::max(max_var(it.f), 1);
            int res = 0;
            std::unique_ptr<rure::rure_solver> s;
            const std::string out = capture([&] {
                s = proving_solver(file, true, mode);
                load(*s, it.f, n);
                res = s->zevodo_solve();
                // Runs inside the capture because the line it prints is compared below, and only
                // after answer 10, when there is a model to check.
                if (res == 10) { EXPECT_TRUE(s->check_original_clauses()); }
                s->zevodo_release_proof();
            });
            EXPECT_FALSE(contains(out, "Failed to check clause")) << out.substr(0, 2000);
            EXPECT_FALSE(contains(out, "trying to remove non-existing clause")) << out.substr(0, 2000);
            EXPECT_FALSE(s->internal_error);
            if (res == 10) {
                // Two views of the same model: satisfies evaluates it against the test's own copy
                // of the formula, and the message shows that the solver compared it with the full
                // number of input clauses.
                EXPECT_TRUE(satisfies(model_of(*s, n), it.f));
                EXPECT_TRUE(contains(out, "Assignment satisfies all original clauses = " + std::to_string(it.f.size())));
            } else {
                EXPECT_EQ(res, 20);
                // Brute force confirms the answer up to 20 variables; beyond that, enumeration
                // grows too large, and the bigger formulas in the list are unsatisfiable by
                // construction.
                if (n <= 20) { EXPECT_FALSE(brute_force_sat(it.f, n)); }
            }
            // Must be an ASSERT, as the next line dereferences the checker. The count above zero
            // rules out a run that reports no failure merely because it checked nothing.
            ASSERT_TRUE(s->checker);
            EXPECT_GT(s->checker->checked, 0u);
            std::remove(file.c_str());
            paths_.pop_back();
        }
    }
}

TEST_F(proof, internal_checker_refuses_what_does_not_follow_and_finds_a_violated_clause) {
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    // Keeps code 2 as literal 2 and code 4 as literal 3, on which the calls and the expected
    // messages depend.
    pm().set_bool(P::tumble_use, false);
    pm().set_bool(P::quiet_mode_use, true);
    pm().set_int64(P::log_level, 0);
    auto s = std::make_unique<rure::rure_solver>();
    s->init();
    ASSERT_TRUE(load(*s, {{1, 2}, {-1, 2}, {3, 4, 5}}, 5));
    std::string out = capture([&] {
        // Assuming -2 forces both 1 and -1, hence a conflict. Assuming -3 leaves (4 5) open in the
        // third clause, hence none.
        EXPECT_TRUE(s->zevodo_check_and_add_unit(2));   // 2 follows
        EXPECT_FALSE(s->zevodo_check_and_add_unit(4));  // 3 false does not follow
    });
    EXPECT_TRUE(contains(out, "Failed to check clause: { 3 }"));
    // Codes 6 and 8 are the literals 4 and 5. They occur together in (3 4 5), but a removal needs
    // the exact clause, not a part of one.
    out = capture([&] { EXPECT_FALSE(s->zevodo_remove_checker_binary(6, 8)); });
    EXPECT_TRUE(contains(out, "Error: trying to remove non-existing clause [size = 2]: { 4 5 }"));
    // A model violating (3 4 5) fails the original-clause check with its number.
    ASSERT_EQ(s->zevodo_solve(), 10);
    // Codes 4 to 9 are the two polarities of variables 3, 4 and 5. Each pair is written together,
    // since values holds an entry per literal and the two must stay opposite.
    for (uint32_t l = 4; l < 10; l += 2) {
        s->values[l] = -1;
        s->values[l + 1] = 1;
    }
    out = capture([&] { EXPECT_FALSE(s->check_original_clauses()); });
    EXPECT_TRUE(contains(out, "Error: unsatisfied clause (index = <3>): { 3 4 5 }"));
    // Clauses were added but none was kept: the check fails instead of passing over nothing.
    s->original.clear();
    out = capture([&] { EXPECT_FALSE(s->check_original_clauses()); });
    EXPECT_TRUE(contains(out, "no original clauses kept for the model check (3 clauses added)"));
}

// ---- the checker's own rules ----------------------------------------------------------------------

class checker_rules : public root_fixture {
protected:
    // The checker is driven directly here, with the solver serving only as its constructor
    // argument. Lines are refused on purpose in these tests, hence the console level of critical.
    void SetUp() override {
        root_fixture::SetUp();
        root_->log_manager()->set_console_output_level(zt::logs::critical);
        solver_ = std::make_unique<rure::rure_solver>();
        checker_ = std::make_unique<rure::checker_t>(solver_.get());
    }
    rure::checker_t& k() { return *checker_; }
    // Replaces the imported line rather than extending it. store, check and remove all go through
    // here, so no literals are left over from an earlier call.
    void line(std::initializer_list<int> lits) {
        k().imported.clear();
        for (const int l : lits) k().import_external(l);
    }
    void store(std::initializer_list<int> lits) {
        line(lits);
        k().store_imported();
    }
    // Only asks whether the line follows; unlike store, it does not call store_imported
    // afterwards.
    bool check(std::initializer_list<int> lits) {
        line(lits);
        return k().check_line();
    }
    bool remove(std::initializer_list<int> lits) {
        line(lits);
        return k().remove_imported();
    }
    // Declared before checker_, so it is destroyed after it: the checker was built on a raw
    // pointer to this solver.
    std::unique_ptr<rure::rure_solver> solver_;
    std::unique_ptr<rure::checker_t> checker_;
};

TEST_F(checker_rules, storing_simplifies_at_the_root) {
    // A clause holding both 1 and -1 is true under any assignment, so nothing is stored.
    store({1, -1});
    EXPECT_EQ(k().buckets, 0u);
    store({2});  // a unit is assigned, not stored
    EXPECT_EQ(k().buckets, 0u);
    EXPECT_EQ(k().added, 0u);
    // values is indexed by literal code, so entry 2 is literal 2 and entry 4 further down is
    // literal 3.
    EXPECT_EQ(k().values[2], 1);
    store({-2, 3});  // one unassigned literal left: 3 is assigned
    EXPECT_EQ(k().buckets, 0u);
    EXPECT_EQ(k().values[4], 1);
    // -2 is already false, but 4 and 5 are open, so the clause is stored. The removal at the end
    // has to name -2 too, which shows that false literals still belong to the stored clause.
    store({4, 5, -2});
    EXPECT_EQ(k().buckets, 1u);
    EXPECT_FALSE(k().inconsistent);
    store({-2, -3});  // every literal false at the root
    EXPECT_TRUE(k().inconsistent);
    // Once the checker is inconsistent, check_line answers false even here, although (4 5 -2) with
    // 2 true would give (4 5). Removal goes on working.
    EXPECT_FALSE(check({4, 5}));
    EXPECT_TRUE(remove({4, 5, -2}));
}

TEST_F(checker_rules, checks_count_their_assumptions) {
    store({-1, 2});
    store({-2, 3});
    // Counts are compared as differences, so the test does not depend on decisions made earlier.
    const uint64_t d0 = k().decisions;
    // The check assumes the negation of each literal, here 1 and -3: two decisions. Then 1 gives
    // 2, and 2 gives 3, against -3.
    EXPECT_TRUE(check({-1, 3}));  // follows by propagation
    EXPECT_EQ(k().decisions, d0 + 2);
    // Assuming 3 and -1 satisfies both stored clauses, so no conflict arises.
    EXPECT_FALSE(check({-3, 1}));
    store({7});
    const uint64_t d1 = k().decisions;
    EXPECT_TRUE(check({7, 8}));  // a literal true at the root: no assumption
    EXPECT_EQ(k().decisions, d1);
    // A unit implied by the stored binaries takes one assumption.
    store({-9, 10});
    store({9, 10});
    const uint64_t d2 = k().decisions;
    // Assuming -10 makes the two binaries force -9 and 9, a conflict after a single decision.
    EXPECT_TRUE(check({10}));
    EXPECT_EQ(k().decisions, d2 + 1);
}

TEST_F(checker_rules, copies_are_removed_one_at_a_time) {
    store({1, 2, 3});
    store({3, 2, 1});
    // The same literals in another order count as a second copy, not as a duplicate to be merged.
    // Each removal then takes out one copy, whatever order it is given in, and a third finds
    // nothing.
    EXPECT_EQ(k().buckets, 2u);
    EXPECT_TRUE(remove({2, 1, 3}));
    EXPECT_TRUE(remove({1, 2, 3}));
    EXPECT_EQ(k().buckets, 0u);
    EXPECT_EQ(k().removed, 2u);
    EXPECT_FALSE(remove({1, 2, 3}));
}

TEST_F(checker_rules, line_hashes_use_the_nonces_by_position_after_sorting) {
    // An odd factor is invertible modulo 2^32, so two different codes at the same position never
    // give the same product.
    for (const uint32_t n : k().nonces) EXPECT_EQ(n & 1u, 1u);
    store({3, -5});  // codes 4 and 9
    store({-5, 3});
    ASSERT_EQ(k().table.size(), 2u);
    // Sorting puts code 4 before 9 in both lines, so both get the same hash although they were
    // entered in opposite order. The sum wraps modulo 2^32. The table holds one entry per copy
    // under that equal key.
    const uint32_t expected = k().nonces[0] * 4u + k().nonces[1] * 9u;
    for (const auto& entry : k().table) EXPECT_EQ(entry.first, expected);
}

} // namespace

namespace {

// Elimination at the first decision, with gates, definitions and forward subsumption: resolvents,
// strengthened clauses and the lemmas towards definition units all follow by unit propagation.
TEST_F(proof, proofs_with_elimination_are_accepted) {
    pm().set_int64(P::eliminate_init_interval, 0);
    for (const bool debug : {false, true}) {
        pm().set_bool(P::debug_mode_use, debug);
        pm().set_int64(P::check_level, debug ? 2 : 0);
        // Counted anew for each debug setting, so elimination must really take place both with and
        // without the internal checker.
        uint64_t eliminated = 0;
        for (const unsat_item& it : unsat_items()) {
            SCOPED_TRACE(testing::Message() << it.name << (debug ? " debug" : ""));
            eliminated += checked_unsat_run(it.f, "eliminate")->stats.get(rure::stat_id::eliminated);
        }
        EXPECT_GT(eliminated, 0u);
    }
}

} // namespace

namespace {

// Probing at the first decision and after every second reduction, each pass alone and all
// together: substituted clauses, equivalences, backbone units and vivified clauses all follow by
// unit propagation.
TEST_F(proof, proofs_with_probing_are_accepted) {
    probe_often();
    std::vector<unsat_item> items = unsat_items();
    // 1 = 2 = 3 = -4 and 4 = 1 through binary clauses, with large clauses over them.
    items.push_back({"equivalence contradiction",
                     {{-1, 2}, {1, -2}, {-2, 3}, {2, -3}, {-3, -4}, {3, 4}, {-4, 1}, {4, -1}, {1, 5, 6}, {-2, -5, 6}, {3, -6, 7}}});
    // One choice of passes. Each field also states whether the matching counter must be above zero
    // or exactly zero after the runs.
    struct row {
        const char* name;
        bool substitute;
        int backbone;
        bool vivify;
    };
    const row rows[] = {{"substitution", true, 0, false}, {"backbone", false, 1, false}, {"vivification", false, 0, true},
                        {"all", true, 1, true}};
    for (const bool debug : {false, true}) {
        pm().set_bool(P::debug_mode_use, debug);
        pm().set_int64(P::check_level, debug ? 2 : 0);
        for (const row& r : rows) {
            pm().set_bool(P::substitute_use, r.substitute);
            pm().set_int64(P::backbone, r.backbone);
            pm().set_bool(P::vivify_use, r.vivify);
            // Totals over all formulas of one row, since a single formula may give a pass nothing
            // to do.
            uint64_t probings = 0, substituted = 0, backbones = 0, checks = 0;
            for (const unsat_item& it : items) {
                SCOPED_TRACE(testing::Message() << it.name << " " << r.name << (debug ? " debug" : ""));
                const auto s = checked_unsat_run(it.f, "probe");
                probings += s->stats.get(rure::stat_id::probings);
                // Either outcome counts as work of the substitution pass: a variable replaced or a
                // unit found.
                substituted += s->stats.get(rure::stat_id::substituted) + s->stats.get(rure::stat_id::substitute_units);
                backbones += s->stats.get(rure::stat_id::backbone_units);
                checks += s->stats.get(rure::stat_id::vivify_checks);
            }
            EXPECT_GT(probings, 0u);
            // Tested in both directions: a pass that is switched on must have done something, and
            // one that is switched off must have left its counter at zero.
            EXPECT_EQ(substituted > 0, r.substitute) << r.name;
            EXPECT_EQ(backbones > 0, r.backbone != 0) << r.name;
            EXPECT_EQ(checks > 0, r.vivify) << r.name;
        }
    }
}

} // namespace

namespace {

// Sweeping alone inside probing, with environments deep enough for the twin circuits of the miters:
// the cores' lemmas, the backbone units, the equivalences' binary clauses and the substituted
// clauses all follow by unit propagation, with and without the internal checker.
TEST_F(proof, proofs_with_sweeping_are_accepted) {
    probe_often();
    // With the other three passes off, the probing rounds set up above are left to sweeping.
    pm().set_bool(P::substitute_use, false);
    pm().set_bool(P::vivify_use, false);
    pm().set_int64(P::backbone, 0);
    pm().set_int64(P::sweep_depth, 3);
    pm().set_int64(P::sweep_max_depth, 3);
    pm().set_int64(P::sweep_effort, 10000);
    std::vector<unsat_item> items = unsat_items();
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        int n = 0;
        // twin_gates demands n as an argument, but its value is not used here: checked_unsat_run
        // works out the variable count from the formula. Odd and even seeds differ in the fifth
        // argument, so both variants are covered.
        items.push_back({"miter " + std::to_string(seed), twin_gates(4, 4, seed, true, seed % 2 == 0, n)});
    }
    for (const bool debug : {false, true}) {
        pm().set_bool(P::debug_mode_use, debug);
        pm().set_int64(P::check_level, debug ? 2 : 0);
        if (debug) root_->log_manager()->set_console_output_level(zt::logs::info);
        uint64_t swept = 0, equivalences = 0, units = 0;
        for (const unsat_item& it : items) {
            SCOPED_TRACE(testing::Message() << it.name << (debug ? " debug" : ""));
            const auto s = checked_unsat_run(it.f, "sweep");
            swept += s->stats.get(rure::stat_id::sweep_variables);
            equivalences += s->stats.get(rure::stat_id::sweep_equivalences);
            units += s->stats.get(rure::stat_id::sweep_units);
        }
        // Asserted once per debug setting, so sweeping must find equivalences and units in each of
        // the two rounds.
        EXPECT_GT(swept, 0u);
        EXPECT_GT(equivalences, 0u);
        EXPECT_GT(units, 0u);
    }
}

} // namespace

namespace {

// The defaults, each inprocessing switch on alone and all off: every proof is accepted and ends in
// the empty clause.
TEST_F(proof, proofs_under_each_inprocessing_switch_are_accepted) {
    std::vector<unsat_item> items = unsat_items();
    int n = 0;
    items.push_back({"miter", twin_gates(4, 4, 3, true, false, n)});
    for (const switch_row& r : inprocessing_switch_rows()) {
        // Applied before any solver of this row is built, because checked_unsat_run creates its
        // instances from the parameters as they stand.
        apply_switch_row(pm(), r);
        for (const unsat_item& it : items) {
            SCOPED_TRACE(testing::Message() << r.name << ": " << it.name);
            // The returned solver is dropped at once. All checks happen inside the call, and no
            // counter is demanded, as a row may have every switch off.
            checked_unsat_run(it.f, "switch");
        }
    }
}

} // namespace
