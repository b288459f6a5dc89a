// Encoder parameters and variables: defaults after registration, element numbering and names
// against an independent row-major enumeration, and the refused names and shapes.
#include "tests/encoder/encoder_test_support.h"

#include <map>
#include <string>
#include <vector>

#include "encoder/var_dictionary.h"
#include "model/var_mapping.h"

using namespace encoder_test;
using zt::enc::encd_param;

// The defaults are read before any value is set, then two of them are changed by text. The order
// matters, as the second half overwrites values that the first half checks.
TEST_F(encoder_env, ParametersReadBackTheirDefaults) {
    const std::map<encd_param, bool> flags = {
        {zt::enc::encoder_enable, true},          {zt::enc::result_to_file, false},
        {zt::enc::var_indexes_to_file, false},    {zt::enc::constraint_ids_to_file, false},
        {zt::enc::hard_constr_to_file, false},    {zt::enc::soft_constr_to_file, false},
        {zt::enc::enable_simplification, false},  {zt::enc::enable_tseytin, true},
        {zt::enc::debug_mode_use, false},         {zt::enc::show_expression, false},
        {zt::enc::clear_compiles_after_generat, true}, {zt::enc::multithreading_auto, true},
        {zt::enc::create_aux_var_names, false},   {zt::enc::metrics_to_log, false},
        {zt::enc::metrics_to_file, false},
    };
    // The parameter id is added to the message, since a bare true or false would not show which
    // entry of the table failed.
    for (const auto& [id, value] : flags) EXPECT_EQ(params().get_bool(id), value) << id;
    EXPECT_EQ(params().get_string(zt::enc::metrics_log_level), "none");
    // Each stage starts with one thread, so more threads come only from a configured count or from
    // the automatic rule.
    for (encd_param id : {zt::enc::generate_ast_threads, zt::enc::checking_ast_threads,
                          zt::enc::generate_forall_threads, zt::enc::generate_template_threads,
                          zt::enc::generate_constraint_threads}) {
        EXPECT_EQ(params().get_uint(id), 1u) << id;
    }
    // names are set by text; the 33-character name of id 211 is the registered one
    EXPECT_EQ(params().set_values_from_str_map({{"encd.clear_compiles_after_generat", "false"},
                                                {"encd.generate_ast_threads", "8"}}),
              2);
    // The call above returns the number of parameters it set. Reading them back shows that "false"
    // and "8" were converted to the type of each parameter and not kept as text.
    EXPECT_FALSE(params().get_bool(zt::enc::clear_compiles_after_generat));
    EXPECT_EQ(params().get_uint(zt::enc::generate_ast_threads), 8u);
}

TEST_F(encoder_env, InitialisedThreadCountsAndAutomaticRule) {
    // Both parameters are set before new_encoder(), because the encoder takes its thread counts
    // and the automatic flag over when it is initialised.
    params().set_bool(zt::enc::multithreading_auto, false);
    params().set_int64(zt::enc::generate_ast_threads, 8);
    auto encoder = new_encoder();
    zt::enc::formula_encoder_impl& impl = encoder->impl();
    EXPECT_EQ(impl.ast_threads, 8u);
    EXPECT_FALSE(impl.multithreading_auto);
    // The rule gives a thread per 32 texts, never more than the texts, the cores or 64, and leaves
    // the configured counts as they are for the next run.
    struct row {
        size_t compilers;
        uint32_t cores, configured_ast, configured_checking;
        uint32_t ast, templates, constraints, checking;
    };
    // Worked through for 1000 texts and 16 cores: 1000 / 32 is 31, capped to 16 for ast and
    // templates, and constraints get half, 8. For 100 texts, 100 / 32 rounds down to 3 and half of
    // that to 1. No count falls below 1, even with no texts. Checking is not raised by the rule
    // and only follows its configured count, capped at the texts: 4 becomes 3 for three texts.
    const row rows[] = {
        {40, 4, 1, 1, 1, 1, 1, 1},           // too few texts for a second thread
        {2, 16, 1, 1, 1, 1, 1, 1},           // never more threads than texts
        {8000, 4, 1, 1, 4, 4, 2, 1},         // capped at the cores
        {80000, 128, 1, 1, 64, 64, 32, 1},   // capped at 64
        {1000, 16, 1, 1, 16, 16, 8, 1},      // capped at the cores
        {100, 16, 1, 1, 3, 3, 1, 1},         // one per 32 texts
        {3, 16, 8, 4, 3, 1, 1, 3},           // configured counts capped at the texts too
        {0, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.compilers << " texts, " << r.cores << " cores");
        impl.ast_threads = r.configured_ast;
        impl.checking_threads = r.configured_checking;
        impl.template_threads = impl.constraint_threads = impl.forall_threads = 1;
        // The rule depends on how many compilers there are and not on their content, so null
        // entries are enough and 80000 texts need no parsing.
        impl.compilers.assign(r.compilers, nullptr);
        // Called directly with a chosen number of cores, so the results do not depend on the
        // machine that runs the test, nor on the automatic flag switched off above.
        impl.apply_automatic_threads(r.cores);
        EXPECT_EQ(impl.run_threads.ast, r.ast);
        EXPECT_EQ(impl.run_threads.templates, r.templates);
        EXPECT_EQ(impl.run_threads.constraints, r.constraints);
        EXPECT_EQ(impl.run_threads.checking, r.checking);
        EXPECT_EQ(impl.run_threads.forall, 1u);
        // Only run_threads may change. In the row with 3 texts the run uses 3 threads while
        // ast_threads must still be 8, or a later run with more texts would start from the reduced
        // count.
        EXPECT_EQ(impl.ast_threads, r.configured_ast);
    }
    // Removes the null entries, so that the encoder is not left holding compilers that do not
    // exist.
    impl.compilers.clear();
}

TEST_F(encoder_env, MappingOfTheWorkedExample) {
    auto encoder = new_encoder();
    // A new encoder already owns dummy_var[0] with number 0, which is why the first variable
    // created by a caller starts at 1.
    EXPECT_EQ(encoder->get_business_vars_count(), 1u);
    lines([&] {
        encoder->create_variables("x", {2, 3});
        encoder->create_variables("y", {4});
        encoder->create_variables("z", {1});
    });
    const auto& map = encoder->get_var_mapping()->get_var_map();
    // The last index runs fastest: x[1,0] is 1 + 1 * 3 + 0 = 4. Each variable continues where the
    // one before it ended, so y starts at 1 + 6 = 7 and z at 11.
    const std::vector<std::pair<std::string, uint64_t>> expected = {
        {"dummy_var[0]", 0}, {"x[0,0]", 1}, {"x[0,1]", 2}, {"x[0,2]", 3}, {"x[1,0]", 4}, {"x[1,1]", 5},
        {"x[1,2]", 6},       {"y[0]", 7},   {"y[1]", 8},   {"y[2]", 9},   {"y[3]", 10},  {"z[0]", 11}};
    // Comparing the sizes catches surplus entries, which the loop over the expected names would
    // not notice.
    EXPECT_EQ(map.size(), expected.size());
    for (const auto& [name, index] : expected) {
        // A missing name must stop the test here, because at() throws for an unknown key.
        ASSERT_EQ(map.count(name), 1u) << name;
        EXPECT_EQ(map.at(name), index) << name;
    }
    EXPECT_EQ(encoder->get_business_vars_count(), 12u);
}

// Element names and numbers against a row-major enumeration written independently.
TEST_F(encoder_env, ShapesMatchARowMajorEnumeration) {
    // The ones stand at the end, at the start and in the middle of the shapes, since only those at
    // the end affect the names. The shape with nine dimensions is the longest allowed.
    const std::vector<std::vector<int>> shapes = {{5, 1}, {1, 5}, {3, 1, 4}, {2, 2, 2}, {1}, {1, 1, 1, 1, 1, 1, 1, 1, 2},
                                                  {4, 3, 1, 1}, {2, 1, 1, 3}};
    auto encoder = new_encoder();
    // Not reset between shapes, so the test also proves that the numbers run on from one variable
    // to the next without gaps.
    uint64_t next = 1;
    for (size_t s = 0; s < shapes.size(); ++s) {
        const std::string name = "v" + std::to_string(s);
        const std::vector<int>& dims = shapes[s];
        lines([&] { encoder->create_variables(name, zt::zt_vector<int>(dims.begin(), dims.end())); });
        // Trailing dimensions of size 1 are left out of the names, but at least one index stays.
        // {4, 3, 1, 1} gives rank 2, {1, 5} and {3, 1, 4} keep all their indices, and {1} gives
        // rank 1.
        size_t rank = 1;
        for (size_t k = 0; k < dims.size(); ++k) {
            if (dims[k] > 1) rank = k + 1;
        }
        // Dropped dimensions have size 1, so the product over all of them equals the number of
        // distinct names.
        size_t cells = 1;
        for (int d : dims) cells *= static_cast<size_t>(d);
        std::vector<int> idx(rank, 0);
        const auto& map = encoder->get_var_mapping()->get_var_map();
        for (size_t c = 0; c < cells; ++c) {
            std::string text = name + "[";
            for (size_t k = 0; k < rank; ++k) text += (k ? "," : "") + std::to_string(idx[k]);
            text += "]";
            ASSERT_EQ(map.count(text), 1u) << text;
            EXPECT_EQ(map.at(text), next++) << text;
            // Counts up like an odometer: the last index grows, and when it reaches its dimension
            // it returns to 0 and carries to the left. For {2, 2, 2}, [0,1,1] is followed by
            // [1,0,0]. The test before the decrement lets the unsigned k reach 0 and stop.
            for (size_t k = rank; k-- > 0;) {
                if (++idx[k] < dims[k]) break;
                idx[k] = 0;
            }
        }
    }
    // The eight shapes have 51 cells, so next ends at 52, which is also the count once number 0 is
    // included.
    EXPECT_EQ(encoder->get_business_vars_count(), next);
    EXPECT_TRUE(encoder->get_var_mapping()->build_inverse_map());
}

TEST_F(encoder_env, RefusedNamesAndShapesAddNothing) {
    auto encoder = new_encoder();
    lines([&] { encoder->create_variables("x", {2}); });
    struct row {
        std::string name;
        std::vector<int> dims;
        const char* warning;
    };
    // 65536 * 65536 is 4294967296, which becomes 0 in 32 bits, and the product of the huge shape
    // does not fit 64 bits either, so the limit has to hold without relying on a wrapped product.
    // Dimensions are counted from 0 in the messages. The name m appears twice because a refused
    // name is not taken.
    const std::vector<row> rows = {
        {std::string(156, 'n'), {2}, "the name is longer than 155 bytes"},
        {"bx", {2}, "the names bx and pb denote auxiliary variables"},
        {"pb", {2}, "the names bx and pb denote auxiliary variables"},
        {"e", {}, "the dimension list is empty"},
        {"z", {3, 0}, "dimension 1 is 0"},
        {"m", {-2, 3}, "dimension 0 is -2"},
        {"t", {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, "it has more than 9 dimensions"},
        {"big", {65536, 65536}, "would be numbered beyond 2147483647"},
        {"huge", std::vector<int>(9, 2147483647),
         "of shape [2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, "
         "2147483647, 2147483647] is refused: its elements would be numbered beyond 2147483647."},
        {"m", {3, -2}, "Variable <m> of shape [3, -2] is refused: dimension 1 is -2."},
        {"", {2}, "the name is empty"},
        {"x", {5}, "Variable name <x> already exists!"},
        {"dummy_var", {1}, "Variable name <dummy_var> already exists!"},
    };
    for (const row& r : rows) {
        const std::string out =
            lines([&] { encoder->create_variables(r.name, zt::zt_vector<int>(r.dims.begin(), r.dims.end())); });
        EXPECT_NE(out.find("{WARNG}|[encd] "), std::string::npos) << out;
        EXPECT_NE(out.find(r.warning), std::string::npos) << r.name << ": " << out;
        // Three is dummy_var[0] plus the two elements of x. It is checked after each row, so a
        // partly added variable is caught at the row that caused it.
        EXPECT_EQ(encoder->get_business_vars_count(), 3u) << r.name;
    }
    EXPECT_EQ(encoder->get_var_mapping()->get_var_map().size(), 3u);
    // a name of exactly 155 characters is accepted
    lines([&] { encoder->create_variables(std::string(155, 'n'), {1}); });
    EXPECT_EQ(encoder->get_business_vars_count(), 4u);
}

TEST_F(encoder_env, DebugModeLogsEachCreatedVariable) {
    // Set before the encoder is created, like the thread counts above. The logged text is the
    // shape, x[2, 3] with a space, and not an element name such as x[0,0].
    params().set_bool(zt::enc::debug_mode_use, true);
    auto encoder = new_encoder();
    const std::string out = lines([&] { encoder->create_variables("x", {2, 3}); });
    EXPECT_NE(out.find("{INFOR}|[encd]     add new var : x[2, 3]"), std::string::npos) << out;
}

TEST_F(encoder_env, UninitialisedEncoderRefusesWithoutEffect) {
    // Built directly and not with new_encoder(), so it was never initialised. Each call must
    // return an empty result, zero, null or false, and leave the encoder usable for the next one.
    zt::enc::formula_encoder encoder;
    const std::string out = lines([&] {
        encoder.create_variables("x", {2});
        EXPECT_EQ(encoder.get_business_vars_count(), 0u);
        EXPECT_EQ(encoder.get_var_mapping(), nullptr);
        EXPECT_FALSE(encoder.generate_cnf());
        EXPECT_FALSE(encoder.check_another_witness());
        encoder.reset();
    });
    // Counts the messages by searching on from one character after each hit. The six calls above
    // must log five of them in total.
    size_t count = 0;
    for (size_t at = out.find("Formula encoder is not initialized"); at != std::string::npos;
         at = out.find("Formula encoder is not initialized", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 5u) << out;
    // Stands outside the captured block, so whatever it logs does not enter the count.
    EXPECT_EQ(encoder.get_cnf_storage(), nullptr);
}
