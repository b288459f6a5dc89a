// Models written by every model writer and read back on both reading roads (the system's readers
// and HiGHS's): random models over every column type, bound form, row form and name form, each
// read back as the model written (or its write refused with the reason) and with the original's
// optimum, which an enumeration checks for the discrete ones; every cut of a written file is
// refused on both roads, saying it is cut off.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Highs.h"
#include "app/base_factory.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using zt::lp::c_infinity;
using zt::lp::var_type;

// A model as both roads must read it back: columns by name (bounds, integrality with a binary
// as an integer on [0, 1], cost), the sense, and the rows as a multiset of one-sided or equality
// constraints over named terms (a ranged row is its two sides, a free row nothing), names aside.
struct model_form {
    std::map<std::string, std::tuple<double, double, int, double>> columns;
    bool maximize = false;
    std::multiset<std::tuple<std::vector<std::pair<std::string, double>>, char, double>> rows;
    bool operator==(const model_form& o) const {
        return columns == o.columns && maximize == o.maximize && rows == o.rows;
    }
};

model_form form_of(const HighsModel& model) {
    HighsLp lp = model.lp_;
    lp.ensureColwise();
    model_form f;
    f.maximize = lp.sense_ == ObjSense::kMaximize;
    for (HighsInt j = 0; j < lp.num_col_; ++j) {
        const int type = lp.integrality_.empty() ? 0 : static_cast<int>(lp.integrality_[j]);
        f.columns[lp.col_names_[j]] = {lp.col_lower_[j], lp.col_upper_[j], type, lp.col_cost_[j]};
    }
    std::vector<std::vector<std::pair<std::string, double>>> terms(lp.num_row_);
    for (HighsInt j = 0; j < lp.num_col_; ++j)
        for (HighsInt k = lp.a_matrix_.start_[j]; k < lp.a_matrix_.start_[j + 1]; ++k)
            if (lp.a_matrix_.value_[k] != 0.0) terms[lp.a_matrix_.index_[k]].emplace_back(lp.col_names_[j], lp.a_matrix_.value_[k]);
    for (HighsInt i = 0; i < lp.num_row_; ++i) {
        std::sort(terms[i].begin(), terms[i].end());
        const double l = lp.row_lower_[i], u = lp.row_upper_[i];
        if (l == u) {
            f.rows.emplace(terms[i], '=', l);
            continue;
        }
        if (l > -kHighsInf) f.rows.emplace(terms[i], '>', l);
        if (u < kHighsInf) f.rows.emplace(terms[i], '<', u);
    }
    return f;
}

std::string text_of(const model_form& f) {
    std::string t = f.maximize ? "max\n" : "min\n";
    for (const auto& [name, c] : f.columns)
        t += zt::ssb(" col %s [%g, %g] type %d cost %g\n", name, std::get<0>(c), std::get<1>(c), std::get<2>(c),
                     std::get<3>(c))
                 .c_str();
    for (const auto& [terms, sense, value] : f.rows) {
        t += " row";
        for (const auto& [name, v] : terms) t += zt::ssb(" %g %s", v, name).c_str();
        t += zt::ssb(" %c %g\n", sense, value).c_str();
    }
    return t;
}

// A solve's outcome: the status and, when optimal, the objective.
struct outcome {
    HighsModelStatus status = HighsModelStatus::kNotset;
    double objective = 0.0;
};

outcome solve(Highs& h) {
    h.setOptionValue("output_flag", false);
    h.setOptionValue("threads", 1);
    h.run();
    return {h.getModelStatus(), h.getInfo().objective_function_value};
}

outcome solve(const HighsModel& model) {
    Highs h;
    h.passModel(model);
    return solve(h);
}

// Same optimum, or both not optimal (an infeasible model is infeasible on both).
void expect_same_outcome(const outcome& got, const outcome& want) {
    ASSERT_EQ(got.status == HighsModelStatus::kOptimal, want.status == HighsModelStatus::kOptimal)
        << static_cast<int>(got.status) << " against " << static_cast<int>(want.status);
    if (want.status == HighsModelStatus::kOptimal) {
        EXPECT_NEAR(got.objective, want.objective, 1e-7 * std::max(1.0, std::fabs(want.objective)));
    } else if (want.status == HighsModelStatus::kInfeasible) {
        EXPECT_EQ(got.status, want.status);
    }
}

const char* const c_column_names[] = {"x", "y", "a/b", "x[1]", "free", "st", "nan", "inf", "Infinity", "q.7"};
const char* const c_row_names[] = {"c1", "c/2", "r[3]", "st", "free", "7", "2x"};
// Names the MPS format holds and the LP format cannot (an operator, a line end, a bracket that is
// no part, and in a column's name a digit first: a row's label may begin with one), which some
// models take.
const char* const c_mps_only_names[] = {"1x", "a-b", "u;v", "p+q", "w]", "x\\y"};

bool lp_holds(const std::string& name, bool label) {
    return (label && name == "1x") || std::none_of(std::begin(c_mps_only_names), std::end(c_mps_only_names),
                                                   [&](const char* other) { return name == other; });
}

bool is_number_word(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "inf" || lower == "infinity";
}

// A random model: 2 to 4 columns of every type and bound form (a discrete model: integer, binary
// and semi-integer columns in small boxes, for the enumeration), 1 to 3 rows of every form.
std::shared_ptr<zt::lp::lp_storage> generated(uint32_t seed, bool discrete) {
    std::mt19937 rng(seed);
    const auto pick = [&](auto& list) { return list[rng() % (sizeof(list) / sizeof(list[0]))]; };
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("gen");
    s->set_maximization(rng() % 2 == 1);
    std::vector<std::string> names(std::begin(c_column_names), std::end(c_column_names));
    std::shuffle(names.begin(), names.end(), rng);
    std::vector<std::string> row_names(std::begin(c_row_names), std::end(c_row_names));
    std::shuffle(row_names.begin(), row_names.end(), rng);
    if (seed % 5 == 0) (rng() % 2 == 0 ? names : row_names)[0] = pick(c_mps_only_names);
    const size_t n = 2 + rng() % 3, m = 1 + rng() % 3;
    const std::pair<double, double> any_bounds[] = {{0, c_infinity},          {-2, 3},  {1, 4},  {-3, c_infinity},
                                                    {2, c_infinity},          {-c_infinity, 4}, {-c_infinity, -1},
                                                    {-c_infinity, c_infinity}, {2, 2},   {0, 5}};
    const std::pair<double, double> box_bounds[] = {{-2, 3}, {1, 4}, {2, 2}, {0, 5}, {0, 1}};
    const var_type any_types[] = {var_type::floating, var_type::integer, var_type::binary, var_type::semi,
                                  var_type::semi_integer};
    const var_type box_types[] = {var_type::integer, var_type::binary, var_type::semi_integer};
    const double semi_lower[] = {0, 1, 2}, semi_upper[] = {4, 10};
    for (size_t j = 0; j < n; ++j) {
        const var_type t = discrete ? pick(box_types) : pick(any_types);
        auto [l, u] = discrete ? pick(box_bounds) : pick(any_bounds);
        if (t == var_type::binary) l = 0, u = 1;
        if (t == var_type::semi || t == var_type::semi_integer) l = pick(semi_lower), u = pick(semi_upper);
        s->get_col_infos().emplace_back(zt::lp::name_t(names[j]), l, u, zt::lp::c_unknown_var_block, t);
    }
    const double costs[] = {-3, -1, 1, 2, 0.5, 0};
    for (size_t j = 0; j < n; ++j)
        if (const double c = pick(costs); c != 0.0) s->add_objective_item(j, c);
    s->update_objective_size(n);
    const double coefficients[] = {1, -1, 2, -2, 0.5, 3}, sides[] = {2.5, 4, -1, 6, 0};
    for (size_t i = 0; i < m; ++i) {
        double l = -c_infinity, u = c_infinity;
        const double b = pick(sides);
        switch (rng() % 9) {
        case 0: case 1: u = b; break;
        case 2: case 3: l = b; break;
        case 4: l = u = b; break;
        case 5: case 6: case 7: l = b - 3, u = b + 1.5; break;
        default: break;  // a free row
        }
        s->get_row_infos().emplace_back(zt::lp::name_t(row_names[i]), zt::lp::ineq_type::unknown, l, u);
    }
    s->create_ineq_type_by_borders();
    for (size_t i = 0; i < m; ++i) {
        bool any = false;
        for (size_t j = 0; j < n; ++j) {
            if (rng() % 2 == 0 && (any || j + 1 < n)) continue;
            s->add_cell(i, j, pick(coefficients));
            any = true;
        }
    }
    s->validate_data();
    return s;
}

HighsModel highs_model(const zt::lp::lp_storage& s) {
    HighsModel model;
    EXPECT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(s, model));
    return model;
}

// The best objective over every point of a discrete model (integer columns in their boxes,
// semi-integer ones also at 0), or infeasible.
outcome enumerate(const HighsModel& model) {
    const HighsLp& lp = model.lp_;
    std::vector<std::vector<double>> values(lp.num_col_);
    for (HighsInt j = 0; j < lp.num_col_; ++j) {
        if (lp.integrality_[j] == HighsVarType::kSemiInteger) values[j].push_back(0.0);
        for (double v = std::ceil(lp.col_lower_[j]); v <= lp.col_upper_[j]; ++v) values[j].push_back(v);
    }
    outcome best{HighsModelStatus::kInfeasible, 0.0};
    std::vector<size_t> at(lp.num_col_, 0);
    const bool maximize = lp.sense_ == ObjSense::kMaximize;
    for (;;) {
        std::vector<double> row(lp.num_row_, 0.0);
        double objective = lp.offset_;
        for (HighsInt j = 0; j < lp.num_col_; ++j) {
            const double x = values[j].empty() ? 0.0 : values[j][at[j]];
            objective += lp.col_cost_[j] * x;
            for (HighsInt k = lp.a_matrix_.start_[j]; k < lp.a_matrix_.start_[j + 1]; ++k)
                row[lp.a_matrix_.index_[k]] += lp.a_matrix_.value_[k] * x;
        }
        bool feasible = std::all_of(values.begin(), values.end(), [](const auto& v) { return !v.empty(); });
        for (HighsInt i = 0; i < lp.num_row_ && feasible; ++i)
            feasible = row[i] >= lp.row_lower_[i] - 1e-9 && row[i] <= lp.row_upper_[i] + 1e-9;
        if (feasible && (best.status != HighsModelStatus::kOptimal ||
                         (maximize ? objective > best.objective : objective < best.objective)))
            best = {HighsModelStatus::kOptimal, objective};
        HighsInt j = 0;
        while (j < lp.num_col_ && (values[j].empty() || ++at[j] == values[j].size())) at[j++] = 0;
        if (j == lp.num_col_) return best;
    }
}

// A read on one road: the model read (when read) and the log of the read.
struct road_read {
    bool ok = false;
    HighsModel model;
    std::string log;
};

road_read read_by_system(lp_test::env& env, const std::string& file) {
    road_read r;
    const read_result got = read_with_registry(env, file);
    r.ok = got.ok && got.storage != nullptr;
    r.log = got.log;
    if (r.ok) r.ok = linhg::hg_zt_converter().read_hg_model_from_lp_storage(*got.storage, r.model);
    return r;
}

road_read read_by_highs(lp_test::env& env, const std::string& file) {
    linhg::route_highs_log();
    road_read r;
    Highs h;
    r.log = env.lines([&] { r.ok = linhg::read_model_file(h, file) != HighsStatus::kError; });
    if (r.ok) r.model = h.getModel();
    return r;
}

const struct road {
    const char* name;
    road_read (*read)(lp_test::env&, const std::string&);
} c_roads[] = {{"system's reader", read_by_system}, {"HiGHS's reader", read_by_highs}};

// The writers: the system's LP and MPS writers (the storage), HiGHS's writers through writeModel
// (HiGHS's model of it, as LinearSolver.writeModel writes it) and -vevo.write_model_file of a vevo
// run on either road, its input the model as HiGHS's MPS writer writes it. Each writes to a file
// named by the stem and the extension and returns the file's name, or "" when it refuses the model;
// its log lines go to `log`.
enum class writer_kind { system, highs, engine_system_road, engine_highs_road };

const struct writer {
    const char* name;
    const char* extension;
    writer_kind kind;
} c_writers[] = {
    {"system's LP writer", "lp", writer_kind::system},
    {"system's MPS writer", "mps", writer_kind::system},
    {"HiGHS's LP writer (writeModel)", "lp", writer_kind::highs},
    {"HiGHS's MPS writer (writeModel)", "mps", writer_kind::highs},
    {"vevo.write_model_file .lp, system's road", "lp", writer_kind::engine_system_road},
    {"vevo.write_model_file .lp, HiGHS's road", "lp", writer_kind::engine_highs_road},
    {"vevo.write_model_file .mps, system's road", "mps", writer_kind::engine_system_road},
    {"vevo.write_model_file .mps, HiGHS's road", "mps", writer_kind::engine_highs_road},
};

std::string highs_writes(lp_test::env& env, const zt::lp::lp_storage& s, const std::string& path, std::string& log) {
    linhg::route_highs_log();
    Highs h;
    h.passModel(highs_model(s));
    bool written = false;
    log = env.lines([&] { written = h.writeModel(path) != HighsStatus::kError; });
    return written ? path : "";
}

std::string write(const writer& w, lp_test::env& env, const std::shared_ptr<zt::lp::lp_storage>& s,
                  const std::string& stem, std::string& log) {
    const std::string path = stem + "." + w.extension;
    switch (w.kind) {
    case writer_kind::system: {
        const bool lp = std::string(w.extension) == "lp";
        zt::keld::ibm_lp_parser lp_writer;
        zt::keld::mps_parser mps_writer;
        zt::keld::lp_parser_base& base = lp ? static_cast<zt::keld::lp_parser_base&>(lp_writer) : mps_writer;
        bool written = false;
        log = env.lines([&] {
            base.set_storage(s);
            written = base.save_data_to_file(lp ? stem : path);
        });
        // The LP writer decorates the name and records it in the storage.
        return !written ? "" : lp ? s->get_file_name() : path;
    }
    case writer_kind::highs: return highs_writes(env, *s, path, log);
    default: break;
    }
    std::string input_log;
    const std::string input = highs_writes(env, *s, "in_" + path + ".mps", input_log);
    EXPECT_FALSE(input.empty()) << input_log;
    zt::base_factory factory;
    log = app_test::capture_console([&] {
        EXPECT_TRUE(factory.init({{"vevo.algorithm_enable", "true"},
                                  {"input_lp_file", input},
                                  {"vevo.use_zt_reader", w.kind == writer_kind::engine_system_road ? "true" : "false"},
                                  {"vevo.write_model_file", path},
                                  {"log_file_enable", "false"}}));
        factory.run();
        factory.stop();
    });
    return log.find("was not written") == std::string::npos && std::ifstream(path).good() ? path : "";
}

// A name the LP format cannot hold, or a column named inf or infinity that needs a bound line
// (other than a binary's [0, 1]): the only models an LP writer may refuse here.
bool lp_cannot_hold(const zt::lp::lp_storage& s) {
    for (const zt::lp::row_info& r : s.get_row_infos())
        if (!lp_holds(r.get_name().c_str(), true)) return true;
    for (const zt::lp::column_info& c : s.get_col_infos()) {
        if (!lp_holds(c.get_name().c_str(), false)) return true;
        const bool binary = (c.get_var_type() == var_type::binary || c.get_var_type() == var_type::integer) &&
                            c.get_lower_var_bound() == 0.0 && c.get_upper_var_bound() == 1.0;
        const bool bounded = c.get_lower_var_bound() != 0.0 || c.get_upper_var_bound() != c_infinity;
        if (is_number_word(c.get_name().c_str()) && bounded && !binary) return true;
    }
    return false;
}

TEST(lp_written_models, read_back_as_written_by_every_writer_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    size_t read_back = 0, refused = 0, enumerated = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const bool discrete = seed % 2 == 0;
        const auto s = generated(seed, discrete);
        const HighsModel original = highs_model(*s);
        const model_form want = form_of(original);
        const outcome optimum = solve(original);
        if (discrete) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " enumerated\n" + text_of(want));
            expect_same_outcome(optimum, enumerate(original));
            ++enumerated;
        }
        for (const writer& w : c_writers) {
            const std::string stem = "s" + std::to_string(seed) + "_" + std::to_string(&w - c_writers);
            std::string log;
            const std::string file = write(w, env, s, stem, log);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + w.name + " (" + file + ")\n" + text_of(want) +
                         read_text(file));
            if (file.empty()) {
                // Refused: only a model the LP format cannot hold, with the column and the format named.
                EXPECT_TRUE(std::string(w.extension) == "lp" && lp_cannot_hold(*s)) << log;
                EXPECT_NE(log.find("the MPS format holds it"), std::string::npos) << log;
                ++refused;
                continue;
            }
            for (const road& r : c_roads) {
                SCOPED_TRACE(r.name);
                const road_read back = r.read(env, file);
                EXPECT_TRUE(back.ok) << back.log;
                if (!back.ok) continue;
                const model_form got = form_of(back.model);
                EXPECT_TRUE(got == want) << "read back:\n" << text_of(got);
                expect_same_outcome(solve(back.model), optimum);
                ++read_back;
            }
        }
    }
    EXPECT_GE(enumerated, 20u);
    EXPECT_GE(refused, 1u);
    EXPECT_GE(read_back, 450u);
}

// A whole model of every column type, bound and row form, written by each writer.
std::shared_ptr<zt::lp::lp_storage> every_form() {
    return lp_test::make_storage(
        {{0, c_infinity, var_type::floating},
         {-2, 3, var_type::integer},
         {0, 1, var_type::binary},
         {1, 10, var_type::semi},
         {2, 10, var_type::semi_integer},
         {-c_infinity, 4, var_type::floating},
         {-c_infinity, c_infinity, var_type::floating},
         {2, 2, var_type::floating}},
        {{-c_infinity, 12}, {-3, c_infinity}, {1, 1}, {-1, 5.5}},
        {{0, 0, 1}, {0, 1, 2}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {1, 5, -1}, {1, 6, 1}, {2, 6, 1}, {2, 7, -0.5},
         {3, 0, 1}, {3, 5, 1}, {3, 4, -1}},
        {1, 2, 3, -1, 1, 0.5, 0, 1}, true);
}

// Every prefix of a written file short of its end keyword is refused on both roads, each saying
// the text is cut off; the file with its keyword reads as the model.
TEST(lp_written_models, every_cut_of_a_written_file_is_refused_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const auto s = every_form();
    const model_form want = form_of(highs_model(*s));
    size_t cuts = 0;
    for (const writer& w : c_writers) {
        if (w.kind != writer_kind::system && w.kind != writer_kind::highs) continue;  // vevo's are HiGHS's
        std::string log;
        const std::string file = write(w, env, s, "whole", log);
        ASSERT_FALSE(file.empty()) << log;
        const std::string text = read_text(file);
        const bool mps = std::string(w.extension) == "mps";
        const size_t keyword = mps ? text.rfind("\nENDATA") : text.rfind("\nend");
        ASSERT_NE(keyword, std::string::npos) << text;
        const size_t whole = keyword + (mps ? 7 : 4);
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(std::string(w.name) + " cut at " + std::to_string(cut) + ":\n" + text.substr(0, cut));
            const std::string cut_file = write_text(std::string("cut.") + w.extension, text.substr(0, cut));
            for (const road& r : c_roads) {
                SCOPED_TRACE(r.name);
                const road_read back = r.read(env, cut_file);
                if (cut >= whole) {
                    EXPECT_TRUE(back.ok && form_of(back.model) == want) << back.log;
                    continue;
                }
                EXPECT_FALSE(back.ok) << back.log;
                // An empty text is refused as no file to read.
                if (cut != 0) {
                    EXPECT_NE(back.log.find("cut off"), std::string::npos) << back.log;
                }
                ++cuts;
            }
        }
    }
    EXPECT_GE(cuts, 1000u);
}

} // namespace
