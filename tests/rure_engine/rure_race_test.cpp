// The race of several RURE instances on their own threads, run under ThreadSanitizer: widths 2, 8
// and 32 on small formulas with every instance's answer checked (models against the clauses, UNSAT
// only on formulas unsatisfiable by construction, their DRAT proofs through single instances of the
// same configurations), the poll's choice among instances that answered between two polls, the stop
// of every instance on a hard formula, and the time limit ending every instance.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/base_factory.h"
#include "app/one_plus_one_generator.h"
#include "engines/rure/engine/race_bell.h"
#include "engines/rure/engine/rure_algorithm.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/rure/drat_check.h"
#include "tests/rure/rure_test_support.h"
#include "tests/rure_engine/frame_support.h"

using app_test::scratch_dir;
using rure_frame_test::model_of;
using rure_frame_test::outcome;
using rure_frame_test::run_frame;
using rure_frame_test::storage_of;
using rure_test::cnf;
using rure_test::contains;
using rure_test::count_of;

namespace {

// The races and the proof test read this same region, so the proofs cover the parameters the races
// draw from.
const std::string bundled_region = std::string(TVX_SAMPLES_DIR) + "/rure_portfolio.pcs";

// Random 3-SAT over n variables whose clauses all hold under a hidden assignment: satisfiable by
// construction.
cnf planted_3sat(int n, int clauses, uint32_t seed) {
    // A fixed seed gives the same formula on every run. The raw generator output is reduced with %
    // and & because the standard fixes the mt19937 sequence, while the results of its
    // distributions may differ between libraries.
    std::mt19937 rng(seed);
    // Slot 0 stays unused, so variable v is read as hidden[v] without an offset.
    std::vector<bool> hidden(static_cast<size_t>(n) + 1);
    for (int v = 1; v <= n; ++v) hidden[static_cast<size_t>(v)] = (rng() & 1u) != 0;
    cnf f;
    // The loop counts accepted clauses, so rejected draws never shorten the formula.
    while (static_cast<int>(f.size()) < clauses) {
        std::vector<int> c;
        bool holds = false;
        while (c.size() < 3) {
            const int v = static_cast<int>(rng() % static_cast<uint32_t>(n)) + 1;
            // Both signs are looked for, so a clause has three different variables and can be
            // neither a tautology nor repeat a literal. This needs n of at least 3; with fewer
            // variables the inner loop would never end.
            if (std::find(c.begin(), c.end(), v) != c.end() || std::find(c.begin(), c.end(), -v) != c.end()) continue;
            const int l = (rng() & 1u) != 0 ? v : -v;
            // A literal holds when its sign agrees with the hidden value: for l = -5 and hidden[5]
            // false, both sides are false, the comparison is true and the clause holds.
            holds = holds || (l > 0) == hidden[static_cast<size_t>(v)];
            c.push_back(l);
        }
        // A clause with all three literals false under the hidden assignment is thrown away, about
        // one draw in eight. Keeping one would break the promise that the formula is satisfiable.
        if (holds) f.push_back(c);
    }
    return f;
}

struct formula {
    std::string name;
    cnf f;
    // 10 for satisfiable, 20 for unsatisfiable, compared directly with the status a run or an
    // instance ends with.
    int expected;
};

// The expected answers follow from how the formulas are built, not from a solver run, so a wrong
// answer cannot slip into the expectations.
std::vector<formula> small_formulas() {
    return {
        {"planted 3-SAT 60", planted_3sat(60, 250, 7), 10},
        {"planted 3-SAT 120", planted_3sat(120, 480, 8), 10},
        {"pigeonhole 6", rure_test::pigeonhole(6), 20},
        {"parity 10", rure_test::parity_contradiction(10), 20},
    };
}

// The options for a race of `width` instances. At width 8 the region yields the three presets plus
// five user configurations.
zt::application::string_map portfolio(int width) {
    return {{"rure.one_plus_one_use", "true"}, {"input_pcs_file", bundled_region}, {"rure.instance", std::to_string(width)}};
}

// The id named in the first line that holds `marker` ("Solver (id = %d)<marker>"), or -1.
int id_before(const std::string& console, const std::string& marker) {
    const size_t at = console.find(marker);
    if (at == std::string::npos) return -1;
    // Searching backwards from the marker finds the nearest prefix before it, so the id comes from
    // the marker's own line and not from an earlier solver line.
    const size_t open = console.rfind("Solver (id = ", at);
    // 13 is the length of "Solver (id = ". atoi stops at the first character that is not a digit,
    // so "Solver (id = 7){best}" gives 7.
    return open == std::string::npos ? -1 : std::atoi(console.c_str() + open + 13);
}

} // namespace

// Checks how many instances a run really starts. Without the one-plus-one option a request for 8
// still gives a single instance with no preset; with it the requested number runs.
TEST(rure_race, race_of_configured_instances) {
    scratch_dir dir;
    const cnf f = rure_test::random_ksat(20, 84, 3, 5);
    const std::string region = std::string(TVX_TEST_DATA_DIR) + "/rure_region.pcs";
    struct row {
        const char* instance;
        bool one_plus_one;
        // The number of instances expected to run, which differs from the requested number in the
        // second row.
        size_t count;
        std::vector<const char*> presets;
    };
    const row rows[] = {
        {"1", false, 1, {"<none>"}},
        {"8", false, 1, {"<none>"}},
        {"3", true, 3, {"<default>", "<sat>", "<unsat>"}},
        {"5", true, 5, {"<default>", "<sat>", "<unsat>", "<user>"}},
    };
    // The formula is random, so its answer is not known from its construction; a brute-force check
    // over the 20 variables supplies it independently of the engine.
    const int expected = rure_test::brute_force_sat(f, 20) ? 10 : 20;
    for (const row& r : rows) {
        SCOPED_TRACE(r.instance);
        zt::application::string_map params = {{"rure.instance", r.instance}};
        if (r.one_plus_one) {
            params.emplace("rure.one_plus_one_use", "true");
            params.emplace("input_pcs_file", region);
        }
        const outcome o = run_frame(params, storage_of(f, 20));
        ASSERT_EQ(o.status, expected) << o.console;
        EXPECT_EQ(o.statuses.size(), r.count);
        EXPECT_EQ(o.instances_left, 0u);
        EXPECT_TRUE(contains(o.console, "Number of concurrent instances of <RURE> solver = " + std::to_string(r.count)));
        for (const char* p : r.presets) EXPECT_TRUE(contains(o.console, p)) << p;
        EXPECT_EQ(count_of(o.console, "{best}"), 1u);
        // The winner prints this line too, so the count is the full number of instances and not
        // one less.
        EXPECT_EQ(count_of(o.console, "finished (after abort) with result"), r.count);
        EXPECT_FALSE(contains(o.console, "not found"));
        // There is a model to test against the clauses only when the answer is satisfiable.
        if (expected == 10) {
            EXPECT_TRUE(rure_test::satisfies(model_of(o.witness), f));
        }
    }
}

TEST(rure_race, repeated_races_of_2_8_and_32_instances_give_checked_answers) {
    scratch_dir dir;
    const std::vector<formula> formulas = small_formulas();
    for (const int width : {2, 8, 32}) {
        // The inputs are the same in each round; what may change is the thread schedule, and with
        // it the instance that answers first.
        for (int round = 0; round < 3; ++round) {
            for (const formula& it : formulas) {
                SCOPED_TRACE(testing::Message() << it.name << " width " << width << " round " << round);
                const int vars = rure_test::max_var(it.f);
                const outcome o = run_frame(portfolio(width), storage_of(it.f, static_cast<uint64_t>(vars)));
                // With 32 instances the console text grows long, so a failure shows only its first
                // 4000 characters. substr accepts a shorter text as it is.
                ASSERT_EQ(o.status, it.expected) << o.console.substr(0, 4000);
                EXPECT_EQ(o.instances_left, 0u);
                ASSERT_EQ(o.statuses.size(), static_cast<size_t>(width));
                // Every instance ended with the right answer or was stopped: no wrong answer anywhere.
                for (const uint8_t s : o.statuses) EXPECT_TRUE(s == it.expected || s == 103) << int(s);
                EXPECT_EQ(count_of(o.console, "{best}"), 1u);
                // Losers may have an answer as well, but just one instance may be announced as
                // first, whatever the width.
                EXPECT_EQ(count_of(o.console, "finished first with result"), 1u);
                EXPECT_EQ(count_of(o.console, "finished (after abort) with result"), static_cast<size_t>(width));
                // The instance the poll chose is the one the summary marks.
                EXPECT_EQ(id_before(o.console, ") finished first"), id_before(o.console, "{best}"));
                if (it.expected == 10) {
                    // The witness must exist before model_of looks into it, so a missing one ends
                    // the test here.
                    ASSERT_TRUE(o.witness);
                    EXPECT_TRUE(rure_test::satisfies(model_of(o.witness), it.f));
                } else {
                    rure_frame_test::expect_record_without_model(o.witness, o.status);
                }
            }
        }
    }
}

// No solver is started here. Statuses are written into idle solver objects and the engine's wait
// runs over them, so each row is a fixed snapshot of a race and the outcome does not depend on
// timing.
TEST(rure_race, the_poll_takes_the_first_answer_in_list_order) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(app_test::capture_console([&] { EXPECT_TRUE(factory.init(app_test::no_config({}))); }).size() > 0);
    struct row {
        std::vector<int> statuses;  // -1: an empty slot
        int result;
        // The id of the expected winner, counted from 1, or 0 when no instance gave an answer.
        int winner;
    };
    // In {0, 20, 21, 0} the instances 1 and 4 are still running while 2 and 3 have answered; the
    // wait returns 20, names instance 2 and asks 1, 3 and 4 to stop. Each row holds an answer or
    // has no running instance left, so the wait has something to return at its first look.
    const row rows[] = {
        {{0, 20, 21, 0}, 20, 2},      // two answers between two polls: the lower id wins
        {{103, 102, 21, 20}, 21, 3},  // ended instances are passed over
        {{102, 102, 102}, 102, 0},    // every instance timed out
        {{101, 102, 103}, 101, 0},    // every instance ended without an answer
        {{-1, 102}, 101, 0},          // an empty slot counts as ended
        {{}, 101, 0},                 // no instance at all
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row with " << r.statuses.size() << " instances, result " << r.result);
        rure::rure_algorithm_impl engine;
        for (size_t i = 0; i < r.statuses.size(); ++i) {
            if (r.statuses[i] < 0) {
                engine.solvers.push_back(nullptr);
                continue;
            }
            auto s = std::make_shared<rure::rure_solver>();
            // Ids are one higher than the list position, so winner 2 is engine.solvers[1].
            s->instance_id = static_cast<uint32_t>(i + 1);
            s->status.store(static_cast<uint8_t>(r.statuses[i]));
            engine.solvers.push_back(s);
        }
        uint8_t result = 0;
        const std::string out = app_test::capture_console([&] { result = engine.waiting_for_result(); });
        EXPECT_EQ(int(result), r.result) << out;
        EXPECT_FALSE(engine.witness);
        if (r.winner != 0) {
            EXPECT_TRUE(contains(out, "Solver (id = " + std::to_string(r.winner) + ") finished first with result = " +
                                          std::to_string(r.result))) << out;
            EXPECT_TRUE(contains(out, "Solver (id = " + std::to_string(r.winner) + "){best} finished (after abort)")) << out;
            // A loser with status 0 was asked to stop.
            for (const auto& s : engine.solvers) {
                // Empty slots and the winner are passed over. The flag is expected on all the
                // others, even those that had already ended: in {103, 102, 21, 20} instances 1, 2
                // and 4 carry it.
                if (s && s->instance_id != uint32_t(r.winner)) {
                    EXPECT_EQ(s->abort_flag.load(), 1);
                }
            }
        } else {
            EXPECT_FALSE(contains(out, "{best}")) << out;
        }
    }
}

TEST(rure_race, a_ring_ends_the_wait_between_two_looks_at_once) {
    using clock = std::chrono::steady_clock;
    // A ring between the mark and the wait is not lost: the wait returns at once, not at its longest
    // wait, which is the hang guard here.
    rure::race_bell bell;
    // The mark is taken before the ring, as an engine would do before looking at the statuses.
    // Taken after it, the mark would already include the ring and the wait would run to its limit.
    const uint64_t mark = bell.mark();
    bell.ring();
    const clock::time_point start = clock::now();
    bell.wait_past(mark, std::chrono::seconds(300));
    if (clock::now() - start >= std::chrono::seconds(300)) ADD_FAILURE() << "hung: the ring was lost";

    // Races whose answer comes while the engine waits end with it (not at the next 100 ms look,
    // which the enumeration bench shows as a RURE run's time).
    scratch_dir dir;
    zt::base_factory factory;
    const std::string init_lines =
        app_test::capture_console([&] { EXPECT_TRUE(factory.init(app_test::no_config({}))); });
    ASSERT_FALSE(init_lines.empty());
    // Many short races vary where the ring falls: before the wait, at its start or in the middle
    // of it.
    for (int race = 0; race < 40; ++race) {
        rure::rure_algorithm_impl engine;
        rure::race_bell race_bell;
        for (uint32_t id = 1; id <= 2; ++id) {
            auto s = std::make_shared<rure::rure_solver>();
            s->instance_id = id;
            engine.solvers.push_back(s);
        }
        // The solvers are never started; this thread plays the part of the second instance.
        std::thread answer([&] {
            // A short pause gives the engine time to look once, find no answer and begin waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The status is stored before the ring. The other way round the engine could wake,
            // find nothing and go back to waiting with no further ring to come.
            engine.solvers[1]->status.store(20);
            race_bell.ring();
        });
        uint8_t result = 0;
        app_test::capture_console([&] { result = engine.waiting_for_result(&race_bell); });
        // Joined before the ASSERT, because a failed ASSERT returns from the test and destroying a
        // thread that is still joinable calls std::terminate. The thread also uses engine and
        // race_bell by reference, which end with this pass of the loop.
        answer.join();
        ASSERT_EQ(int(result), 20);
        EXPECT_EQ(engine.solvers[0]->abort_flag.load(), 1);
    }
}

TEST(rure_race, every_instance_stops_promptly_when_the_race_is_ended_on_a_hard_formula) {
    scratch_dir dir;
    // 12 pigeons and 11 holes give 12 * 11 = 132 variables, the count handed to storage_of below.
    // Resolution proofs of pigeonhole formulas grow exponentially, so no instance is expected to
    // answer within the delays.
    const cnf f = rure_test::pigeonhole(12);
    using clock = std::chrono::steady_clock;
    // Ended early (instances in their first searches) and later (in and between inprocessing passes).
    for (const int delay_ms : {300, 1500}) {
        SCOPED_TRACE(delay_ms);
        zt::base_factory factory;
        std::shared_ptr<rure::rure_algorithm_impl> engine;
        app_test::capture_console([&] {
            ASSERT_TRUE(factory.init(app_test::no_config(portfolio(32))));
            auto handle =
                std::dynamic_pointer_cast<rure::rure_algorithm>(factory.get_algorithms().at(zt::algorithm_type::rure));
            ASSERT_TRUE(handle);
            engine = handle->get_impl();
            ASSERT_TRUE(engine->init_memory());
            ASSERT_TRUE(engine->init());
        });
        // A failed ASSERT inside the lambda leaves only the lambda, so the engine and its instance
        // count are checked again before they are used.
        ASSERT_TRUE(engine);
        ASSERT_EQ(engine->solvers.size(), 32u);
        // The clauses are put into the parser before any instance starts, since all 32 are given
        // this same parser.
        engine->cnf_parser->set_storage(storage_of(f, 132));
        double stop_seconds = 0;
        const std::string out = app_test::capture_console([&] {
            // The test starts the instances itself and does not call the engine's wait, so nothing
            // but the abort below ends them.
            for (const auto& s : engine->solvers) {
                s->set_cnf_parser(engine->cnf_parser);
                ASSERT_TRUE(s->application_start());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            const clock::time_point start = clock::now();
            // The id 0 names no best instance, so all 32 are told to stop. The call runs on its
            // own thread so that the test can give up on it after a time.
            std::future<void> stop = std::async(std::launch::async, [&] { engine->abort_all_solvers_except_best(0); });
            // Hang guard: threads that never stop cannot be joined, so the test cannot go on.
            if (stop.wait_for(std::chrono::seconds(300)) != std::future_status::ready) {
                std::fprintf(stderr, "hung: RURE instances did not stop within 300 s of the abort\n");
                // _Exit runs no destructors. A normal return would block, because the destructor
                // of a future from std::async waits for its task to end.
                std::_Exit(1);
            }
            stop_seconds = std::chrono::duration<double>(clock::now() - start).count();
        });
        std::printf("stop of 32 instances after %d ms took %.3f s\n", delay_ms, stop_seconds);
        for (const auto& s : engine->solvers) {
            EXPECT_EQ(s->status.load(), 103) << "instance " << s->instance_id;
            // Asking an ended instance again must return the same status at once instead of
            // waiting.
            EXPECT_EQ(s->wait_for_result(), 103);
        }
        EXPECT_EQ(count_of(out, "finished (after abort) with result = 103"), 32u) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "{best}"));
        engine->destroy();
        // destroy() has to let go of the instances, not just stop them.
        EXPECT_TRUE(engine->get_solvers().empty());
    }
}

TEST(rure_race, every_instance_at_its_time_limit_gives_a_time_out) {
    scratch_dir dir;
    zt::application::string_map params = portfolio(32);
    params.emplace("rure.search_time_limit", "1.0");
    const outcome o = run_frame(params, storage_of(rure_test::pigeonhole(12), 132));
    EXPECT_EQ(o.status, 102) << o.console.substr(0, 4000);
    // Round brackets matter: they make 32 elements of value 102, where braces would make a list of
    // the two elements 32 and 102.
    EXPECT_EQ(o.statuses, std::vector<uint8_t>(32, 102));
    EXPECT_EQ(o.instances_left, 0u);
    rure_frame_test::expect_record_without_model(o.witness, 102);
    // A time out is not an answer, so no instance may be marked as best.
    EXPECT_FALSE(contains(o.console, "{best}"));
    // Each instance watches the limit on its own and reports it, hence 32 lines and not one for
    // the race.
    EXPECT_EQ(count_of(o.console, "Running time of algorithm has exceeded limited time (after 1.0 seconds)."), 32u);
}

// The same limit without a race: no instance count is given, so one instance runs. The formula has
// 11 * 10 = 110 variables.
TEST(rure_race, time_limit_ends_the_search_with_a_time_out) {
    scratch_dir dir;
    const outcome o = run_frame({{"rure.configuration", "basic"}, {"rure.search_time_limit", "1.0"}},
                                storage_of(rure_test::pigeonhole(11), 110));
    EXPECT_EQ(o.status, 102) << o.console;
    EXPECT_TRUE(contains(o.console, "Running time of algorithm has exceeded limited time (after 1.0 seconds)."));
    EXPECT_EQ(o.statuses, (std::vector<uint8_t>{102}));
}

// The race writes no proofs; the UNSAT rows are proved by single instances of each configuration an
// eight-instance race of the bundled region runs.
class race_proofs : public rure_test::root_fixture {};

TEST_F(race_proofs, unsatisfiable_rows_have_valid_proofs_under_every_configuration_of_the_portfolio) {
    root_->log_manager()->set_console_output_level(zt::logs::warning);
    zt::input_data input;
    ASSERT_TRUE(input.read_region_from_file(bundled_region));
    ASSERT_TRUE(input.parse_pcs_data("rure."));
    EXPECT_EQ(input.region->units.size(), 8u);
    zt::opo::one_plus_one_generator generator;
    ASSERT_TRUE(generator.init(input.region));
    zt::zt_vector<zt::result_configuration> vectors;
    // Five vectors and the three presets make up the eight configurations of the race.
    ASSERT_TRUE(generator.generate(vectors, 5));
    ASSERT_EQ(vectors.size(), 5u);
    struct config {
        rure::configuration_mode mode;
        zt::result_configuration user;
    };
    // The presets carry an empty user part; only the user mode is given a generated vector.
    std::vector<config> configs = {{rure::configuration_mode::def, {}},
                                   {rure::configuration_mode::sat, {}},
                                   {rure::configuration_mode::unsat, {}}};
    for (const auto& v : vectors) configs.push_back({rure::configuration_mode::user, v});
    // The parameters are set before any solver is created, so they hold for all the runs below.
    pm().set_bool(rure::rure_param::proof_use, true);
    pm().set_bool(rure::rure_param::quiet_mode_use, true);
    // The process id keeps test processes running at the same time from writing to one another's
    // proof.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("rure_race_proof_" + std::to_string(::getpid()) + ".drat")).string();
    for (const formula& it : small_formulas()) {
        // A DRAT proof shows unsatisfiability only, so the planted formulas are left out. Two
        // formulas under eight configurations make 16 proofs.
        if (it.expected != 20) continue;
        for (size_t k = 0; k < configs.size(); ++k) {
            SCOPED_TRACE(testing::Message() << it.name << " configuration " << k);
            // A fresh solver for each proof, so no learned clause or setting carries over from the
            // configuration before.
            auto s = std::make_unique<rure::rure_solver>();
            s->configuration = configs[k].mode;
            s->user_params = configs[k].user;
            ASSERT_TRUE(s->init());
            rure::start_param sp;
            sp.proof_path = file;
            // The file is read back with parse_text, so the proof has to be written as text and
            // not in the binary form.
            sp.binary_proof = -1;
            s->set_start_param(sp);
            // The proof is started before the clauses go in, so the trace can take in what is
            // derived while they are loaded.
            ASSERT_TRUE(s->write_proof());
            ASSERT_TRUE(rure_test::load(*s, it.f, rure_test::max_var(it.f)));
            ASSERT_EQ(s->zevodo_solve(), 20);
            // The proof is released before the file is read, so the checker does not meet a trace
            // that is still being written.
            s->zevodo_release_proof();
            rure_test::drat_checker checker(it.f);
            bool empty_added = false;
            EXPECT_TRUE(checker.run(rure_test::parse_text(rure_test::read_file(file)), empty_added));
            // Valid steps alone prove nothing about the formula; the proof is complete only when
            // the empty clause has been added.
            EXPECT_TRUE(empty_added);
        }
    }
    std::remove(file.c_str());
}
