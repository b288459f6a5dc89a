// Encodings beside the manager's other threads: an init on one thread while another encodes (the
// init writes the parameters and the log the encoding reads: the thread sanitizer shows any
// unguarded access), and a stop request that reaches an encoding going on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app_test_support.h"
#include "encoder/encoding_runs.h"
#include "encoder/formula_encoder.h"
#include "model/cnf_storage.h"

namespace {

using app_test::no_config;
using app_test::scratch_dir;

// x(i, j) for i, j < size, one clause per point of the forall: size * size clauses per constraint.
std::shared_ptr<zt::enc::formula_encoder> encoder_of(zt::base_factory& factory, int size, int constraints) {
    std::shared_ptr<zt::enc::formula_encoder> encoder = factory.create_formula_encoder("e");
    encoder->create_variables("x", zt::zt_vector<int>{size, size});
    const std::string range = "range(0, " + std::to_string(size) + ")";
    for (int k = 0; k < constraints; ++k) {
        encoder->add_constraint("bx.or_s([~x(i, j), x(j, i), x(i, " + std::to_string(k % size) + ")])",
                                "Foralls: {i: " + range + ", j: " + range + "}");
    }
    return encoder;
}

TEST(encoding_beside_manager, an_init_on_another_thread_waits_for_the_encoding) {
    scratch_dir dir;
    zt::base_factory factory;
    // values of the parameters an encoding reads while it runs
    const zt::application::string_map values =
        no_config({{"log_console_enable", "false"}, {"encd.create_aux_var_names", "false"},
                   {"encd.debug_mode_use", "false"}, {"encd.metrics_log_level", "none"}});
    ASSERT_TRUE(factory.init(values));
    for (int round = 0; round < 6; ++round) {
        // the manager is stopped, the encoder kept: the next init sets the services up again
        std::shared_ptr<zt::enc::formula_encoder> encoder = encoder_of(factory, 12, 4);
        factory.stop();
        std::atomic<bool> encoded{false};
        std::thread encoding([&] { encoded = encoder->generate_cnf(); });
        std::thread init([&] { EXPECT_TRUE(factory.init(values)); });
        encoding.join();
        init.join();
        ASSERT_TRUE(encoded.load()) << "round " << round;
        EXPECT_EQ(encoder->get_cnf_storage()->get_hard_clauses_count(), 4u * 12u * 12u) << "round " << round;
    }
    factory.stop();
}

// The request comes at moments spread over the encoding, so it reaches each stage it passes
// through (the parsing, the enumeration of a forall's points, their generation): wherever it lands,
// the encoding ends and fails. A moment after the encoding ended tests nothing and is passed, and
// so is one in its last part, which no longer looks at the request (about a tenth of a second
// here) and ends it with its answer; the earliest always lands within it and stops it. How soon an
// encoding ends after the request is measured by bench/timing/suite_times.py.
TEST(encoding_beside_manager, a_stop_request_ends_an_encoding_going_on) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
    int stopped = 0;
    for (const int delay_ms : {100, 300, 700, 1500, 3000}) {
        // some seconds of encoding in an optimised build, far more under a sanitizer
        std::shared_ptr<zt::enc::formula_encoder> encoder = encoder_of(factory, 300, 20);
        std::atomic<bool> done{false};
        bool encoded = true;
        std::thread encoding([&] {
            encoded = encoder->generate_cnf();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        const bool going_on = !done.load();
        zt::enc::request_encodings_stop();
        encoding.join();
        if (going_on && !encoded) ++stopped;
    }
    EXPECT_GE(stopped, 1) << "no request stopped an encoding";
    factory.stop();
}

} // namespace
