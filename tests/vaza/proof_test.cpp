// The proof observers on hand-made events: the bytes and lines the proof writer puts in its file,
// the LRAT checker's chain and resolution checks, the online RUP checker's checks, deletions and
// root-level refutation.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof_observers.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using vaza::lrat_ids;
using vaza::raw_clause;
using vaza_test::P;

// Feeds proof events directly to the tracer, the two checkers and the chain builder, with
// hand-picked ids and literals and no solve. Tracer output is compared byte for byte after the
// file is closed. The checkers report through the log, so helpers such as accepted() and
// derived_ok() turn the absence of a failure message into a verdict, while the builder's answers
// are compared as id vectors. Clauses stay stored between steps, so later expectations depend on
// the exact order of the earlier additions and deletions.
std::string read_file(const std::string& path) {
    // Binary mode keeps newlines and control bytes untranslated, which the exact comparisons rely
    // on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built one byte at a time because the proofs contain zero bytes, at which a plain C string would
// end.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (const int x : b) s.push_back(static_cast<char>(x));
    return s;
}

class vaza_proof : public vaza_test::folder_fixture {
protected:
    vaza_proof() : folder_fixture("vaza_proof_") {}
};

// The samples fill these flags by position, so their order matters. The first three become
// parameters, while lrat is passed to Tracer::init.
struct format {
    bool binary, frat, veripb, lrat;
};

// Opens a tracer with the given format switches, lets `write` feed it and returns the file.
std::string trace_of(const std::string& file, const format& f, const std::function<void(vaza::Tracer&)>& write,
                     zt::store::i_param_manager& params) {
    // All three switches are written for each trace, so no sample inherits the format of the one
    // before it.
    params.set_bool(P::binary_mode, f.binary);
    params.set_bool(P::lrat_frat, f.frat);
    params.set_bool(P::lrat_veri_pb, f.veripb);
    vaza::Tracer t;
    EXPECT_TRUE(t.init(file, f.lrat));
    write(t);
    // Closing comes before reading so that buffered output and any closing lines are in the file.
    t.close();
    EXPECT_TRUE(t.closed());
    return read_file(file);
}

TEST_F(vaza_proof, tracer_writes_each_format_exactly) {
    const raw_clause c12{10, {1, -2}};
    struct sample {
        const char* name;
        format f;
        std::function<void(vaza::Tracer&)> write;
        std::string expected;
    };
    // Binary literals are written as 2 * |l|, plus 1 if negative, in 7-bit groups with the low
    // group first: 1 gives 02, -2 gives 05, and 64 gives 128, hence 80 01. In binary LRAT the
    // clause's own id stays plain (11 is 0B) while the chain ids are doubled like positive
    // literals (10 is 14, 4 is 08).
    const std::vector<sample> samples = {
        {"binary drat", {true, false, false, false},
         [&](vaza::Tracer& t) {
             t.add_derived_clause(c12);
             t.delete_clause(c12);
         },
         bytes({0x61, 0x02, 0x05, 0x00, 0x64, 0x02, 0x05, 0x00})},
        {"binary drat, two-byte literals", {true, false, false, false},
         [](vaza::Tracer& t) { t.add_derived_clause(raw_clause{3, {64, -64}}); },
         bytes({0x61, 0x80, 0x01, 0x81, 0x01, 0x00})},
        {"text drat", {false, false, false, false},
         [&](vaza::Tracer& t) {
             t.add_derived_clause(c12);
             // DRAT lines carry no ids, so the empty clause is a bare 0.
             t.add_derived_clause(raw_clause{11, {}});
             t.delete_clause(c12);
         },
         "1 -2 0\n0\nd 1 -2 0\n"},
        {"binary lrat", {true, false, false, true},
         [](vaza::Tracer& t) { t.add_derived_clause(raw_clause{11, {2}}, lrat_ids{10, 4}); },
         bytes({0x61, 0x0B, 0x04, 0x00, 0x14, 0x08, 0x00})},
        {"text lrat with queued deletions", {false, false, false, true},
         [&](vaza::Tracer& t) {
             t.add_derived_clause(c12, lrat_ids{1, 2});
             // Text LRAT holds deletions back until the next addition and then writes them as one
             // line under the id of the previous addition, 10 here.
             t.delete_clause(raw_clause{3, {}});
             t.delete_clause(raw_clause{5, {}});
             t.add_derived_clause(raw_clause{11, {2}}, lrat_ids{10, 4});
             t.delete_clause(raw_clause{6, {}}); // after the last addition: never written
         },
         "10  1 -2 0\n1 2 0\n10  d 3  5  0\n11  2 0\n10 4 0\n"},
        {"binary lrat deletions", {true, false, false, true},
         [](vaza::Tracer& t) {
             // The binary deletion record names no addition: 64, the doubled id 06, then 00. It
             // can therefore stand before the first added clause.
             t.delete_clause(raw_clause{3, {}});
             t.add_derived_clause(raw_clause{4, {}}, lrat_ids{3});
         },
         bytes({0x64, 0x06, 0x00, 0x61, 0x04, 0x00, 0x06, 0x00})},
        {"text frat", {false, true, false, true},
         [](vaza::Tracer& t) {
             t.add_original_clause(raw_clause{1, {1}});
             t.add_derived_clause(raw_clause{7, {1, -2}}, lrat_ids{3});
             // An empty chain still produces its "l" line, with just the terminating 0.
             t.add_derived_clause(raw_clause{8, {}}, lrat_ids{});
             t.delete_clause(raw_clause{1, {1}});
             t.finalize_clause(raw_clause{7, {1, -2}});
         },
         "o 1  1 0\na 7  1 -2 0\n  l 3  0\na 8  0\n  l 0\nd 1  1 0\nf 7  1 -2 0\n"},
        {"binary frat", {true, true, false, true},
         [](vaza::Tracer& t) {
             t.add_original_clause(raw_clause{1, {1}});
             // The chain is a record of its own, 6C 06 00, following the clause record that starts
             // with 61.
             t.add_derived_clause(raw_clause{7, {1, -2}}, lrat_ids{3});
         },
         bytes({0x6F, 0x01, 0x02, 0x00, 0x61, 0x07, 0x02, 0x05, 0x00, 0x6C, 0x06, 0x00})},
        {"veripb refutation", {false, false, true, true},
         [](vaza::Tracer& t) {
             t.set_first_id(5);
             // The chain is written back to front: {4, 9} becomes "9 4  + s". A single antecedent,
             // as in the refutation below, needs no addition step.
             t.add_derived_clause(raw_clause{6, {1, -3}}, lrat_ids{4, 9});
             t.delete_clause(raw_clause{2, {}});
             t.add_derived_clause(raw_clause{12, {}}, lrat_ids{6});
             t.veripb_finalize_proof(12);
             t.veripb_finalize_proof(12); // the footer is written once
         },
         "pseudo-Boolean proof version 2.0\nf 5\npol 9 4  + s\ne -1 1 x1 1 ~x3 >= 1 ;\ndel id 2\npol 6\ne -1 >= 1 ;\n"
         "output NONE\nconclusion UNSAT : 12 \nend pseudo-Boolean proof\n"},
        {"veripb without refutation", {false, false, true, true},
         [](vaza::Tracer& t) {
             t.set_first_id(5);
             // This call writes nothing by itself: the clause added after it still precedes the
             // footer, which appears once trace_of closes the tracer.
             t.veripb_finalize_proof(0); // a satisfiable solve claims nothing
             t.add_derived_clause(raw_clause{6, {2}}, lrat_ids{});
         },
         "pseudo-Boolean proof version 2.0\nf 5\npol \ne -1 1 x2 >= 1 ;\noutput NONE\nconclusion NONE\nend pseudo-Boolean proof\n"},
    };
    int k = 0;
    for (const sample& s : samples) {
        SCOPED_TRACE(s.name);
        const std::string text = trace_of(path("t" + std::to_string(k++)), s.f, s.write, params());
        EXPECT_EQ(text, s.expected);
    }
}

TEST_F(vaza_proof, tracer_without_file_warns_and_writes_nothing) {
    vaza::Tracer t;
    // logged() yields whether the text was logged while the action ran; the inner expectation
    // checks the return value of the same call.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(t.init("", false)); }, "File name for Tracer is empty."));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(t.add_derived_clause(raw_clause{1, {1}})); }, "Tracer file not found. File: <>"));
    // A folder cannot be made below a plain file, so the proof file cannot be created.
    const std::string blocker = path("plain_file");
    std::ofstream(blocker) << "x";
    const std::string bad = blocker + "/sub/proof.drat";
    vaza::Tracer u;
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(u.init(bad, false)); }, "Unable to create file: <" + bad + ">"));
    EXPECT_TRUE(u.closed());
    // The failed init keeps the file name, so these later calls can still name it in their
    // messages.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(u.finalize_clause(raw_clause{1, {1}})); },
                       "Tracer file for finalizing not found. File: <" + bad + ">"));
    EXPECT_TRUE(logged([&] { u.set_first_id(3); }, "Tracer file for set_first not found."));
    EXPECT_TRUE(logged([&] { u.close(); }, "Tracer file not found (flush). File: <" + bad + ">"));
}

// An LRAT checker fed by hand; the log lines tell what it accepted.
class lrat_fixture : public vaza_proof {
protected:
    // Members are destroyed in reverse order, so the checker goes before the core it was built
    // from.
    std::unique_ptr<vaza::InternalState> core;
    std::unique_ptr<vaza::LratChecker> chk;
    void make(bool lrat, bool external = false) {
        params().set_bool(P::lrat_use, lrat);
        params().set_bool(P::lrat_external_use, external);
        // A second make() must drop the old checker before its core is replaced.
        chk.reset();
        core = std::make_unique<vaza::InternalState>();
        chk = std::make_unique<vaza::LratChecker>(*core);
        // 1: (1 2)  2: (-1 2)  3: (-2 3)  4: (1 -1)  5: (-3 4)
        chk->add_original_clause(raw_clause{1, {1, 2}});
        chk->add_original_clause(raw_clause{2, {-1, 2}});
        chk->add_original_clause(raw_clause{3, {-2, 3}});
        chk->add_original_clause(raw_clause{4, {1, -1}});
        chk->add_original_clause(raw_clause{5, {-3, 4}});
    }
    bool accepted(const raw_clause& c, const lrat_ids& chain) {
        // Only this message counts as a refusal; the one for a missing chain has different wording
        // and is tested separately.
        return !logged([&] { chk->add_derived_clause(c, chain); }, "Failed to check derived clause");
    }
};

TEST_F(lrat_fixture, chains_are_replayed_and_resolved) {
    make(true);
    struct step {
        const char* name;
        raw_clause c;
        lrat_ids chain;
        bool ok;
    };
    // The steps share one checker, so id 11 must be accepted before 12 and 13 can name it. For (2)
    // with chain 1, 2: assuming -2 makes (1 2) force 1, and (-1 2) is then falsified. For (3) with
    // chain 11, 3, 5, propagation already conflicts at 3, but resolving in (-3 4) leaves 4, which
    // the clause lacks, so the resolution test refuses it.
    const std::vector<step> steps = {
        {"no conflict at the end", {10, {3}}, {1, 2}, false},
        {"unknown antecedent", {10, {2}}, {1, 99}, false},
        {"tautological antecedent", {10, {2}}, {4, 1, 2}, false},
        {"antecedent named twice", {10, {2}}, {1, 1, 2}, false},
        {"not unit", {10, {2}}, {3, 1, 2}, false},
        {"empty chain", {10, {2}}, {}, false},
        {"a superset of the resolvent", {10, {2, 3}}, {1, 2}, true},
        {"unit 2", {11, {2}}, {1, 2}, true},
        {"over-long chain fails the resolution test", {12, {3}}, {11, 3, 5}, false},
        {"unit 3 from the derived unit", {13, {3}}, {11, 3}, true},
        {"tautology without chain", {14, {5, -5}}, {}, true},
        {"tautology with a chain", {15, {5, -5}}, {13}, false},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(accepted(s.c, s.chain), s.ok);
    }
    // An unproven derived clause is refused while chains are expected.
    EXPECT_TRUE(logged([&] { chk->add_derived_clause(raw_clause{16, {7}}); }, "Tried to add unproven derived clause"));
    EXPECT_FALSE(accepted(raw_clause{17, {7}}, {16, 5}));
    // Deletions: unknown id, a differing literal (still removed), then the id is gone.
    EXPECT_TRUE(logged([&] { chk->delete_clause(raw_clause{99, {1}}); }, "Deleted clause not in proof: "));
    // Id 3 is known but stored as (-2 3), which gives the lower-case message; the capitalised one
    // above is for an unknown id.
    EXPECT_TRUE(logged([&] { chk->delete_clause(raw_clause{3, {-2, 5}}); }, "deleted clause not in proof: "));
    // The same clause and chain passed as id 13 above; it fails now because antecedent 3 was
    // removed despite the differing literals.
    EXPECT_FALSE(accepted(raw_clause{18, {3}}, {11, 3}));
}

TEST_F(lrat_fixture, finalization_must_cover_every_stored_clause) {
    make(true);
    const std::vector<raw_clause> stored = {{1, {1, 2}}, {2, {-1, 2}}, {3, {-2, 3}}, {4, {1, -1}}};
    // Four of the five clauses from make() are finalized, so the check must fail until id 5 is
    // covered too.
    for (const auto& c : stored) chk->finalize_clause(c);
    EXPECT_TRUE(logged([&] { chk->finalize_check(); }, "Finalize check failed: classess count = 5"));
    // Clause 5 is stored as (-3 4), so the mismatch is logged, yet the id counts as finalized and
    // the check below passes. The odd spelling in the expected text above is part of the logged
    // message.
    EXPECT_TRUE(logged([&] { chk->finalize_clause(raw_clause{5, {4}}); }, "Deleted clause not in proof: "));
    EXPECT_FALSE(logged([&] { chk->finalize_check(); }, "Finalize check failed"));
}

TEST_F(lrat_fixture, external_chains_get_only_the_propagation_check) {
    make(true, true);
    EXPECT_TRUE(accepted(raw_clause{11, {2}}, {1, 2}));
    // The chain 11, 3, 5 refused under core chains passes here, since the conflict at 3 is enough
    // without the resolution test.
    EXPECT_TRUE(accepted(raw_clause{12, {3}}, {11, 3, 5}));
    // A tautology may carry a chain here, unlike under core chains.
    EXPECT_TRUE(accepted(raw_clause{13, {5, -5}}, {1}));
    make(false);
    // The search text is the common part of the "unproven" and "Failed to check" messages, so
    // neither may appear when chains are off.
    EXPECT_FALSE(logged([&] { chk->add_derived_clause(raw_clause{12, {9}}); }, "derived clause"));
}

TEST_F(vaza_proof, online_checker_checks_by_unit_propagation) {
    vaza::InternalState core;
    vaza::Checker chk(core);
    auto derived_ok = [&](const raw_clause& c) {
        return !logged([&] { chk.add_derived_clause(c); }, "Failed to check derived clause");
    };
    // (1 2) (-1 2 3) (-3 4) (-2 -4 5) (-5 -2) and a long clause over fresh variables
    for (const raw_clause& c : std::vector<raw_clause>{
             {1, {1, 2}}, {2, {-1, 2, 3}}, {3, {-3, 4}}, {4, {-2, -4, 5}}, {5, {-5, -2}}, {6, {40, 41, 42, 2}}})
        chk.add_original_clause(c);
    // Assuming -4 forces -3 through (-3 4), and then nothing more, so there is no conflict.
    EXPECT_FALSE(derived_ok(raw_clause{7, {4}}));
    // With -2 and -4, clause 1 forces 1 and clause 3 forces -3, which falsifies (-1 2 3).
    EXPECT_TRUE(derived_ok(raw_clause{8, {2, 4}}));
    // With 2 and 4, clause 4 forces 5, against (-5 -2). The stored result is needed again when
    // (-2) is derived below.
    EXPECT_TRUE(derived_ok(raw_clause{9, {-2, -4}}));
    EXPECT_TRUE(derived_ok(raw_clause{10, {9, -9}})); // tautologies are not checked
    EXPECT_TRUE(logged([&] { chk.delete_clause(raw_clause{3, {-3, 4}}); }, "Deleted clause not in proof") == false);
    // The only clause with these literals has just been deleted, so a second deletion finds
    // nothing.
    EXPECT_TRUE(logged([&] { chk.delete_clause(raw_clause{77, {-3, 4}}); }, "Deleted clause not in proof"));
    // The literals are given in another order than at the addition and must still match.
    EXPECT_TRUE(logged([&] { chk.delete_clause(raw_clause{2, {2, 3, -1}}); }, "Deleted clause not in proof") == false);
    // With (-1 2 3) gone, (1) does not follow.
    EXPECT_FALSE(derived_ok(raw_clause{11, {1}}));
    // A derived unit becomes a root assignment, and -2 forces 1 through (1 2) at the root.
    chk.add_original_clause(raw_clause{12, {-2, 4}});
    // Assuming 2 forces -4 through clause 9, which falsifies the new (-2 4).
    EXPECT_TRUE(derived_ok(raw_clause{13, {-2}}));
    EXPECT_FALSE(chk.inconsistent);
    // Counts the derived -2 but not the 1 that it forces.
    EXPECT_EQ(chk.units, 1u);
    EXPECT_TRUE(derived_ok(raw_clause{14, {1}})); // true at the root: neither checked nor stored
    EXPECT_FALSE(derived_ok(raw_clause{15, {-1}}));
    // Both literals are false: 1 holds as described above, and clause 8, (2 4), forces 4 from -2.
    chk.add_original_clause(raw_clause{16, {-1, -4}}); // false at the root
    EXPECT_TRUE(chk.inconsistent);
    const uint64_t added = chk.added;
    // Once the checker is inconsistent, further clauses are turned away, and the addition counter
    // must not move.
    EXPECT_FALSE(chk.add_derived_clause(raw_clause{17, {}}));
    EXPECT_EQ(chk.added, added);
    std::string dump;
    chk.dump(dump);
    EXPECT_EQ(dump.rfind("p cnf ", 0), 0u);
}

TEST_F(vaza_proof, online_checker_grows_its_tables_and_collects) {
    vaza::InternalState core;
    vaza::Checker chk(core);
    auto derived_ok = [&](const raw_clause& c) {
        return !logged([&] { chk.add_derived_clause(c); }, "Failed to check derived clause");
    };
    // A chain of implications v -> v+1 under 600 ids forces the tables to double many times.
    for (unsigned id = 1; id <= 600; ++id)
        chk.add_original_clause(raw_clause{id, {-static_cast<int>(id), static_cast<int>(id + 1)}});
    EXPECT_EQ(chk.num_clauses, 600u);
    // The highest variable is 601, and index 0 takes a slot as well.
    EXPECT_GE(chk.size_vars, 602u);
    // 1 forces 2 and 2 forces 3, against the assumed -3. Being accepted, this clause is stored
    // too.
    EXPECT_TRUE(derived_ok(raw_clause{700, {-1, 3}}));
    // Deletions match whatever the literal order; the collection comes once the garbage is large.
    const std::string out = capture([&] {
        for (unsigned id = 1; id <= 550; ++id)
            chk.delete_clause(raw_clause{id, {static_cast<int>(id + 1), -static_cast<int>(id)}});
    });
    EXPECT_EQ(out.find("not in proof"), std::string::npos) << out;
    EXPECT_EQ(chk.collections, 1u);
    // 600 originals plus the derived 700, minus 550 deletions, leaves 51.
    EXPECT_EQ(chk.num_clauses, 51u);
    // Needs clauses 551 and 552, the first two beyond the deleted range.
    EXPECT_TRUE(derived_ok(raw_clause{701, {-551, 553}}));
    EXPECT_FALSE(derived_ok(raw_clause{702, {-2, 4}})); // freed by the collection
    // Binary clauses deleted after the collection still propagate until the next one.
    EXPECT_TRUE(derived_ok(raw_clause{703, {-549, 551}}));
}

} // namespace

namespace {

using vaza::lrat_ids;
using vaza::raw_clause;

class vaza_lrat_builder : public vaza_proof {
protected:
    std::vector<unsigned> chain_of(vaza::LratBuilder& b, const raw_clause& c, bool* built = nullptr) {
        // The leading 99 is a marker: it would show up in the result if the builder appended to
        // the vector instead of replacing its contents.
        lrat_ids out{99};
        const bool ok = b.add_clause_get_proof(c, out);
        if (built) *built = ok;
        return std::vector<unsigned>(out.begin(), out.end());
    }
};

TEST_F(vaza_lrat_builder, builds_chains_by_propagation) {
    vaza::InternalState core;
    vaza::LratBuilder b(core);
    // Nothing has been added yet, so a deletion has no match and is reported.
    EXPECT_TRUE(logged([&] { b.delete_clause(raw_clause{1, {1}}); }, "Deleted clause not in proof: "));
    b.add_original_clause(raw_clause{5, {1, 2}});
    b.add_original_clause(raw_clause{6, {-2, 3}});
    // -1 forces 2 through clause 5, and with -3 clause 6 is then falsified. The ids come in
    // propagation order, and (1 3) is stored under 7.
    EXPECT_EQ(chain_of(b, raw_clause{7, {1, 3}}), (std::vector<unsigned>{5, 6}));
    // Not implied: no chain, the clause is not stored, and the next request starts clean.
    bool built = true;
    EXPECT_TRUE(logged([&] { chain_of(b, raw_clause{8, {3}}, &built); }, "Failed to build chain for clause: "));
    EXPECT_FALSE(built);
    // A tautology succeeds with an empty chain, so the return value is what tells it from a
    // failure.
    EXPECT_TRUE(chain_of(b, raw_clause{9, {4, -4}}, &built).empty());
    EXPECT_TRUE(built);
    // A root unit: a clause with a literal true at the root gets that literal's derivation.
    b.add_original_clause(raw_clause{10, {-1}});
    // -1 makes clause 5 force 2, so the chain is the unit followed by that reason; literal 5 plays
    // no part.
    EXPECT_EQ(chain_of(b, raw_clause{11, {2, 5}}), (std::vector<unsigned>{10, 5}));
    EXPECT_EQ(chain_of(b, raw_clause{12, {3}}), (std::vector<unsigned>{10, 7})); // 3 forced by the derived (1 3)
    // Deleting the unit undoes what it forced.
    b.delete_clause(raw_clause{10, {-1}});
    // Without -1, assuming -2 forces 1 through (1 2) and nothing contradicts it.
    EXPECT_TRUE(logged([&] { chain_of(b, raw_clause{13, {2}}); }, "Failed to build chain"));
    // An empty clause makes every later request answer the chain of the refutation.
    b.add_original_clause(raw_clause{14, {-3}});
    b.add_original_clause(raw_clause{15, {-1}});
    // With -3 and -1 both literals of the stored (1 3) are false, so the clauses are already
    // contradictory when the empty clause is requested.
    const auto refutation = chain_of(b, raw_clause{16, {}});
    EXPECT_FALSE(refutation.empty());
    // No stored clause mentions variable 8, so this answer can come only from the refutation.
    EXPECT_EQ(chain_of(b, raw_clause{17, {8}}), refutation);
}

} // namespace
