/*
 * Checks the life of statistical units: init creates unit 0 or empties it again, clear makes it
 * invalid, and further units are created by ID. Reading or writing an ID without a unit does not
 * fail but lands in a shared dummy marked invalid, so callers can write without testing first.
 */
#include <gtest/gtest.h>

#include "core/profiler.h"
#include "runtime_test_root.h"

namespace {

using zt::stat::dst;
using zt::stat::ist;
using zt::stat::profiler;
using zt::stat::sst;

class profiler_test : public zt::testing_support::runtime_root_test {};

TEST_F(profiler_test, unit_zero_lives_from_init_to_clear) {
    profiler p;
    EXPECT_FALSE(p.stat(0).valid);
    ASSERT_TRUE(p.init());
    EXPECT_TRUE(p.stat(0).valid);
    EXPECT_TRUE(p.stat(0).integers.empty());
    p.stat(0).integers[ist(2)] = 10;
    p.stat(0).texts[sst(1)] = "model";
    p.init();   // unit 0 emptied again
    EXPECT_TRUE(p.stat(0).integers.empty());
    EXPECT_TRUE(p.stat(0).texts.empty());
    p.clear();
    EXPECT_FALSE(p.stat(0).valid);
}

TEST_F(profiler_test, creating_an_existing_unit_keeps_its_values) {
    profiler p;
    zt::stat::statistical_unit& u = p.create_statistical_unit(5);
    u.reals[dst(3)] = 0.25;
    zt::stat::statistical_unit* again = nullptr;
    // The reference is kept as a pointer because it has to leave the lambda. Equal addresses then
    // prove that the second creation returned the existing unit and did not replace it.
    const std::string out = console_of([&] { again = &p.create_statistical_unit(5); });
    EXPECT_NE(out.find("Such statistical unit with ID <5> already exists"), std::string::npos);
    EXPECT_EQ(again, &u);
    EXPECT_EQ(again->reals.at(dst(3)), 0.25);
}

TEST_F(profiler_test, writes_for_a_missing_id_go_to_the_shared_dummy) {
    profiler p;
    p.init();
    p.stat(77).integers[ist(4)] = 9;
    EXPECT_EQ(p.stat(78).integers.at(ist(4)), 9);   // same dummy for every missing id
    EXPECT_FALSE(p.stat(78).valid);
    const profiler& c = p;
    EXPECT_TRUE(c.stat(78).integers.empty());       // the const form has its own
    EXPECT_TRUE(p.stat(0).integers.empty());
    p.stat(77).integers.clear();
}

} // namespace
