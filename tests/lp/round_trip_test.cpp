// Read, write, read on both formats, and the optimum of what was read against HiGHS reading the
// original file itself.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using zt::lp::c_infinity;
using zt::lp::var_type;

// Writes the storage with the format's writer and reads the file back with its reader.
std::shared_ptr<zt::lp::lp_storage> write_and_read(lp_test::env& env, zt::keld::lp_parser_base& writer,
                                                   zt::keld::lp_parser_base& reader,
                                                   std::shared_ptr<zt::lp::lp_storage> s, const std::string& path) {
    // Stays null when an assertion in the lambda fails: ASSERT_TRUE there returns from the lambda
    // only, not from the test. Callers must therefore check the result with ASSERT_NE before using
    // it.
    std::shared_ptr<zt::lp::lp_storage> back;
    env.lines([&] {
        // The writer works on the caller's own storage object, not on a copy made here. That is
        // why s->get_file_name() can give the decorated name, and why it is asked for only after
        // the save.
        writer.set_storage(s);
        ASSERT_TRUE(writer.save_data_to_file(path));
        // The MPS writer writes to path itself, the LP writer to the decorated name.
        const std::string file = dynamic_cast<zt::keld::mps_parser*>(&writer) != nullptr ? path : s->get_file_name();
        ASSERT_TRUE(reader.parse_file_data(file)) << file;
        back = reader.get_storage();
        back->validate_data();
    });
    return back;
}

// A random storage with every column kind, ranged and equality rows and long names.
std::shared_ptr<zt::lp::lp_storage> generated(uint32_t seed, bool with_offset) {
    // Everything random comes from this one generator in a fixed order, with plain remainders
    // instead of distributions, so a seed gives the same model everywhere. Adding, removing or
    // moving a draw changes all that follows it. with_offset costs no draw: generated(3, false)
    // and generated(3, true) differ only in the offset.
    std::mt19937 rng(seed);
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("gen" + std::to_string(seed));
    s->set_objective_name("cost");
    // Odd seeds maximize, so seeds 1 to 12 cover each direction six times.
    s->set_maximization(seed % 2 == 1);
    const size_t n = 12, m = 8;
    const var_type types[] = {var_type::floating, var_type::integer, var_type::binary, var_type::semi,
                              var_type::semi_integer};
    // The shapes are compared with exact equality, so values such as 1.0 / 3 or 0.1234567 pass
    // only if the file holds enough digits to give back the same double. None of the values is
    // zero, so each cell added below is a real nonzero.
    const double values[] = {0.1234567, -3e7, 2, 0.5, 1.0 / 3, -1, 1, 1e-7, 123456.789};
    auto value = [&] { return values[rng() % 9]; };
    for (size_t j = 0; j < n; ++j) {
        const var_type t = types[rng() % 5];
        double l = 0, u = c_infinity;
        // A draw of 4 keeps the default range from 0 to infinity; case 3 makes a column fixed at
        // 3.
        switch (rng() % 5) {
        case 0: l = -c_infinity; u = c_infinity; break;
        case 1: l = -c_infinity; u = 5; break;
        case 2: l = -2.5; u = 7; break;
        case 3: l = 3; u = 3; break;
        default: break;
        }
        // Binary columns drop the range drawn above and take 0 to 1. The draw has been spent all
        // the same, so the random sequence does not depend on the type here.
        if (t == var_type::binary) l = 0, u = 1;
        // The comma joins both assignments under the if. Semi columns get a lower bound of 0 or
        // 1.5 and an upper bound of 9 or infinity, replacing the free, negative and fixed ranges
        // from the switch.
        if (t == var_type::semi || t == var_type::semi_integer) l = rng() % 2 ? 0 : 1.5, u = rng() % 2 ? 9 : c_infinity;
        std::string name = "c" + std::to_string(j);
        // One column name of 116 characters, to carry a long name through both formats.
        if (j == 3) name = std::string(110, 'n') + "_long3";
        s->get_col_infos().emplace_back(zt::lp::name_t(name), l, u, zt::lp::c_unknown_var_block, t);
    }
    for (size_t i = 0; i < m; ++i) {
        double l = -c_infinity, u = c_infinity;
        // With m = 8 each row kind appears twice: rows 0 and 4 have only an upper border, 1 and 5
        // only a lower one, 2 and 6 are equalities, 3 and 7 are ranged from -4 to 0.25.
        switch (i % 4) {
        case 0: u = value(); break;
        case 1: l = value(); break;
        // One draw feeds both borders; two separate calls could give different values and the row
        // would no longer be an equality.
        case 2: l = u = value(); break;
        default: l = -4; u = 0.25; break;
        }
        std::string name = "r" + std::to_string(i);
        if (i == 5) name = std::string(100, 'q') + "_row5";
        s->get_row_infos().emplace_back(zt::lp::name_t(name), zt::lp::ineq_type::unknown, l, u);
    }
    s->create_ineq_type_by_borders();
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j)
            if (rng() % 3 == 0) s->add_cell(i, j, value());
    // The random test stands before j != 7, so column 7 spends its draw too and the columns after
    // it are not shifted.
    for (size_t j = 0; j < n; ++j)
        if (rng() % 2 == 0 && j != 7) s->add_objective_item(j, value());  // column 7 may have no entry at all
    // The last columns may have drawn no objective item, so the size is passed explicitly to cover
    // all n columns.
    s->update_objective_size(n);
    if (with_offset) s->set_objective_offset(-2.75);
    s->validate_data();
    return s;
}

TEST(round_trip, generated_storages_on_both_formats) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        zt::keld::mps_parser mps_w, mps_r;
        zt::keld::ibm_lp_parser lp_w, lp_r;
        const auto mps_in = generated(seed, false);
        // The expected shape is taken before the write, so a change the writer made to the storage
        // itself would also show up as a difference.
        const shape want_mps = shape_of(*mps_in);
        const auto mps_back = write_and_read(env, mps_w, mps_r, mps_in, "g" + std::to_string(seed) + ".mps");
        ASSERT_NE(mps_back, nullptr);
        expect_same(shape_of(*mps_back), want_mps);

        const auto lp_in = generated(seed, true);
        // Here the expected side is split and the side read back is not, since the file already
        // holds two rows. Row r3 with borders -4 and 0.25 is expected as r3 from -4 up and r3_r up
        // to 0.25, each with the full set of cells.
        const shape want_lp = shape_of(*lp_in, true);
        const auto lp_back = write_and_read(env, lp_w, lp_r, lp_in, "g");
        ASSERT_NE(lp_back, nullptr);
        expect_same(shape_of(*lp_back), want_lp);
    }
}

// Optimal objective of a storage solved through the converter.
double solve_storage(const zt::lp::lp_storage& s, HighsModelStatus& status) {
    HighsModel model;
    // EXPECT, not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(s, model));
    Highs h;
    h.setOptionValue("output_flag", false);
    h.setOptionValue("threads", 1);
    h.passModel(model);
    h.run();
    status = h.getModelStatus();
    return h.getInfo().objective_function_value;
}

// The optimum of the file on HiGHS's road. Both roads take an RHS entry of the MPS objective row as
// the negated objective constant (e226.mps has one), which the written forms keep.
double solve_file(const std::string& file, HighsModelStatus& status) {
    // The same options as in solve_storage, so the two optima differ only by how the model was
    // read.
    Highs h;
    h.setOptionValue("output_flag", false);
    h.setOptionValue("threads", 1);
    // Only an error fails here; a read that ends with a warning is accepted.
    EXPECT_NE(h.readModel(file), HighsStatus::kError) << file;
    h.run();
    status = h.getModelStatus();
    return h.getInfo().objective_function_value;
}

TEST(round_trip, instances_keep_their_optimum) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const char* const files[] = {"afiro.mps",    "adlittle.mps", "blending.mps", "e226.mps",
                                 "scrs8.mps",    "standata.mps", "standmps.mps", "woodinfe.mps",
                                 "flugpl.mps",   "egout.mps",    "p01.mps",      "small_mip.mps",
                                 "semi-continuous.mps"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        HighsModelStatus want_status, got_status;
        const double want = solve_file(instance(f), want_status);
        zt::keld::lp_parser_system sys;
        bool read = false;
        env.lines([&] {
            sys.init();
            read = sys.load_file_data(instance(f));
        });
        ASSERT_TRUE(read);
        const auto s = sys.get_lp_storage();
        const double got = solve_storage(*s, got_status);
        EXPECT_EQ(got_status, want_status);
        // The tolerance is relative for large optima and absolute for small ones: 5e-6 for an
        // optimum of -5000, but 1e-9 for 0.2.
        EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want)));
        // Both written forms read back to the same model with the same optimum (egout's rows, named
        // by numbers, take no LP label: the LP writer refuses it).
        zt::keld::mps_parser mps_w, mps_r;
        zt::keld::ibm_lp_parser lp_w, lp_r;
        const auto mps_back = write_and_read(env, mps_w, mps_r, s, "i.mps");
        ASSERT_NE(mps_back, nullptr);
        expect_same(shape_of(*mps_back), shape_of(*s));
        EXPECT_NEAR(solve_storage(*mps_back, got_status), want, 1e-9 * std::max(1.0, std::fabs(want)));
        // The skip comes after the MPS half, so egout.mps is still checked in that format.
        if (std::string(f) == "egout.mps") continue;
        const auto lp_back = write_and_read(env, lp_w, lp_r, s, "i");
        ASSERT_NE(lp_back, nullptr);
        expect_same(shape_of(*lp_back), shape_of(*s, true));
        EXPECT_NEAR(solve_storage(*lp_back, got_status), want, 1e-9 * std::max(1.0, std::fabs(want)));
    }
}

// The file a writer produced for path: writers that decorate the name record it in the storage.
std::string written_file(const zt::lp::lp_storage& s, const std::string& path) {
    return std::filesystem::exists(s.get_file_name()) ? s.get_file_name() : path;
}

TEST(round_trip, every_check_instance_reads_back_from_each_written_format) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // Differences a format cannot avoid, with the reason; every other pair must match exactly.
    const struct {
        const char* file;
        const char* format;
        const char* reason;
    } inherent[] = {
        {"25fv47.mps", "lp", "column names beginning with a digit (1MN1G), which the LP format cannot hold"},
        {"dcmulti.mps", "lp", "row names beginning with a digit (2), which no LP label takes"},
        {"egout.mps", "lp", "row names beginning with a digit (1), which no LP label takes"},
        {"rgn.mps", "lp", "row names beginning with a digit, which no LP label takes"},
        {"shell.mps", "lp", "row names beginning with a digit, which no LP label takes"},
        {"fixed-binary.lp", "mps", "no rows or cells: the writers write models with both"},
        {"fixed-binary.lp", "lp", "no rows or cells: the writers write models with both"},
        {"fixed-binary.lp", "ztlp", "no rows or cells: the writers write models with both"},
    };
    // File and format must both match: dcmulti.mps is left out as lp but still compared as mps and
    // ztlp. The format strings in the table have to equal what get_parser_extension returns.
    const auto is_inherent = [&](const std::string& file, const std::string& format) {
        for (const auto& d : inherent)
            if (file == d.file && format == d.format) return true;
        return false;
    };
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(TVX_HIGHS_INSTANCES)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".mps" || ext == ".lp") files.push_back(e.path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes runs and their failure output
    // comparable.
    std::sort(files.begin(), files.end());
    size_t compared = 0;
    for (const std::string& f : files) {
        zt::keld::lp_parser_system sys;
        bool read = false;
        env.lines([&] {
            sys.init();
            read = sys.load_file_data(instance(f.c_str()));
        });
        // Files that do not load are passed over here; the minimum on compared at the end keeps
        // the test from succeeding with almost nothing read.
        if (!read) continue;
        const auto s = sys.get_lp_storage();
        for (const zt::keld::parser_type type :
             {zt::keld::parser_type::mps, zt::keld::parser_type::lp, zt::keld::parser_type::ztlp}) {
            const std::string format = zt::keld::get_parser_extension(type);
            if (is_inherent(f, format)) continue;
            SCOPED_TRACE(f + " as " + format);
            const bool lp = type == zt::keld::parser_type::lp;
            const shape want = shape_of(*s, lp);
            // Counts rows by the same condition shape_of uses for splitting. Each such row adds
            // one row to the LP file: 10 rows with 2 ranged ones must come back as 12.
            size_t ranged = 0;
            for (const auto& r : s->get_row_infos())
                ranged += r.get_left_border() != r.get_right_border() && std::isfinite(r.get_left_border()) &&
                          std::isfinite(r.get_right_border());
            const std::string path = "w." + format;
            zt::keld::lp_parser_system back;
            bool wrote = false, reread = false;
            const std::string log = env.lines([&] {
                wrote = sys.save_to_file(path, type);
                back.init();
                // The path is the same for every instance of a format, so a file from an earlier
                // instance may still be there. Testing wrote first keeps a failed write from
                // loading that older model.
                reread = wrote && back.load_file_data(written_file(*s, path));
            });
            ASSERT_TRUE(wrote) << log;
            ASSERT_TRUE(reread) << log;
            const zt::lp::lp_storage& b = *back.get_lp_storage();
            // The counts add to the shape comparison: shapes are maps keyed by name, where rows or
            // columns with equal names would merge unnoticed, and they hold no quadratic objective
            // terms.
            EXPECT_EQ(b.get_row_count(), s->get_row_count() + (lp ? ranged : 0));
            EXPECT_EQ(b.get_col_count(), s->get_col_count());
            EXPECT_EQ(b.get_objective_quad_count(), s->get_objective_quad_count());
            expect_same(shape_of(b), want);
            ++compared;
        }
    }
    // About 65 instance files are read, each in three formats.
    EXPECT_GE(compared, 150u);
}

TEST(round_trip, every_instance_file_loads_or_fails_with_a_message) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const auto& e : std::filesystem::directory_iterator(TVX_HIGHS_INSTANCES)) {
        const std::string path = e.path().string();
        const std::string ext = e.path().extension().string();
        if (ext != ".mps" && ext != ".lp") continue;
        SCOPED_TRACE(path);
        zt::keld::lp_parser_system sys;
        bool ok = false;
        const std::string out = env.lines([&] {
            sys.init();
            ok = sys.load_file_data(path);
        });
        const std::string name = e.path().filename().string();
        // Files built to be broken never load; a model without constraints does.
        if (name == "garbage.mps" || name == "garbage.lp" || name.rfind("nan", 0) == 0) {
            // The rfind call with position 0 is a prefix test, so it covers each file whose name
            // starts with nan.
            EXPECT_FALSE(ok);
        }
        if (name == "fixed-binary.lp") {
            ASSERT_TRUE(ok) << out;
            const zt::lp::lp_storage& s = *sys.get_lp_storage();
            EXPECT_EQ(s.get_row_count(), 0u);
            ASSERT_EQ(s.get_col_count(), 1u);
            EXPECT_EQ(s.get_var_type(0), zt::lp::var_type::binary);
            // The upper bound of 0 must survive next to the binary type, not be widened to the
            // usual 1.
            EXPECT_EQ(s.get_upper_var_bound(0), 0.0);
            EXPECT_EQ(s.get_objective()[0], -1.0);
        }
        // A read that fails says so, unless the model only lacks an objective.
        if (!ok && sys.get_lp_storage() && sys.get_lp_storage()->calc_non_zero_objective_cell_count() != 0) {
            // The storage pointer is tested before it is used in the condition, so a failed read
            // that left no storage is not held to this message.
            EXPECT_NE(out.find("Failed load data from"), std::string::npos) << out;
        }
    }
}

} // namespace
