// HiGHS's MIP under a user interrupt: once the interrupt is answered, the solve ends within a few
// further asks wherever the interrupt falls, the heuristics' loops of LP solves included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Highs.h"

namespace {

std::string instance(const char* name) { return std::string(TVX_HIGHS_INSTANCES) + "/" + name; }

// Every MIP interrupt ask of one solve. From the third ask in a row that is not the MIP's own
// limit check (a run of LP solves in a heuristic) on, every ask is answered with an interrupt.
struct asks {
    std::vector<std::string> messages;
    size_t run = 0;
    size_t answered_from = SIZE_MAX;
    bool ask(const std::string& message) {
        run = message == "MIP check limits" ? 0 : run + 1;
        if (answered_from == SIZE_MAX && run >= 3) answered_from = messages.size();
        messages.push_back(message);
        return answered_from != SIZE_MAX;
    }
};

asks solve_with_interrupt(const char* name) {
    asks a;
    Highs h;
    h.setOptionValue("output_flag", false);
    h.setOptionValue("threads", 1);
    EXPECT_EQ(h.readModel(instance(name)), HighsStatus::kOk);
    h.setCallback(
        [](int type, const std::string& message, const HighsCallbackOutput*, HighsCallbackInput* in, void* data) {
            if (type == kCallbackMipInterrupt && in != nullptr) in->user_interrupt = static_cast<asks*>(data)->ask(message);
        },
        &a);
    h.startCallback(kCallbackMipInterrupt);
    h.run();
    EXPECT_EQ(h.getModelStatus(), HighsModelStatus::kInterrupt);
    return a;
}

// On bell5 the interrupt falls in the line search of the central rounding heuristic, whose every
// point is a presolve and an LP solve: the search went on through its points (56 more asks), each
// LP ending at once, before the MIP saw the interrupt.
TEST(highs_interrupt, the_mip_ends_within_a_few_asks_of_an_interrupt_in_a_heuristic_run_of_lp_solves) {
    for (const char* name : {"bell5.mps", "dcmulti.mps", "gesa2.mps"}) {
        SCOPED_TRACE(name);
        const asks a = solve_with_interrupt(name);
        ASSERT_LT(a.answered_from, a.messages.size());
        EXPECT_LE(a.messages.size() - a.answered_from - 1, 4u);
    }
}

} // namespace
