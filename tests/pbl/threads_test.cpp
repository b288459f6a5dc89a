/*
 * Runs three encoding workloads at once and checks each result against the brute-force oracle.
 * Each thread has its own configuration, database and variable manager; the atomic failure count
 * is read after all joins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pbl/pb2cnf.h"
#include "pb_encoder_harness.h"

// Two encoders on two threads share the gate state and the network cost caches.
TEST(pbl_threads, concurrent_encoders_stay_correct) {
    std::atomic<int> failures{0};
    auto work = [&](PB2CNF_PB_Encoder pb, bool cache, uint64_t seed) {
        auto cfg = std::make_shared<PBConfigClass>();
        cfg->pb_encoder = pb;
        cfg->amk_encoder = PB2CNF_AMK_Encoder::CARD;
        cfg->use_formula_cache = cache;
        for (const auto& nc : pb_oracle::random_constraints(seed, 30, 7)) {
            const int n = std::max(pb_oracle::input_count(nc.constraint), 1);
            VectorClauseDatabase db(cfg);
            // Auxiliary variables start after the inputs, because the oracle treats 1 to n as
            // inputs.
            AuxVarManager aux(n + 1);
            PB2CNF pb2cnf(cfg);
            pb2cnf.encode2(nc.constraint, db, aux);
            if (!pb_oracle::equivalent(db.getClauses(), n, nc.constraint)) ++failures;
        }
    };
    std::thread a(work, PB2CNF_PB_Encoder::SORTINGNETWORKS, true, 31);
    std::thread b(work, PB2CNF_PB_Encoder::BINARY_MERGE, false, 32);
    std::thread c(work, PB2CNF_PB_Encoder::SORTINGNETWORKS, false, 33);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures.load(), 0);
}
