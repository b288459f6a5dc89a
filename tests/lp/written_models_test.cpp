// Models written by every model writer and read back on both reading roads (the system's readers
// and HiGHS's) and by the peers cbc and glpsol where they are installed: random models over every
// column type, bound form, row form, name form, both senses and an objective constant, each read
// back as the model written (or its write refused with the reason) and with the original's
// optimum, which an enumeration checks for the discrete ones; every cut of a written file is
// refused on both roads, saying it is cut off; the forms a peer reads otherwise, each on a model of
// its own, match the table of docs/model-files.md.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Highs.h"
#include "io/HighsIO.h"
#include "app/base_factory.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "reader_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/lp/lp_roads.h"
#include "tests/lp/model_roads.h"
#include "tests/lp/seed_range.h"
#include "tests/math/shortest_text_oracle.h"

namespace {

using namespace reader_test;
using namespace model_roads;
using zt::lp::c_infinity;
using zt::lp::var_type;
using zt::lp::ineq_type;


const char* const c_column_names[] = {"x", "y", "a/b", "x[1]", "free", "st", "nan", "inf", "Infinity", "q.7"};
const char* const c_row_names[] = {"c1", "c/2", "r[3]", "st", "free", "c.2"};
// Names the MPS format holds and the LP format cannot (an operator, a line end, a bracket that is
// no part, a number first, in a column's name and a row's label alike), which some models take.
const char* const c_mps_only_names[] = {"1x", "7", "2x", ".5q", "a-b", "u;v", "p+q", "w]", "x\\y"};

bool lp_holds(const std::string& name) {
    return std::none_of(std::begin(c_mps_only_names), std::end(c_mps_only_names),
                        [&](const char* other) { return name == other; });
}

bool is_number_word(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "inf" || lower == "infinity";
}

// A random model: 2 to 4 columns of every type and bound form (a discrete model: integer, binary
// and semi-integer columns in small boxes, for the enumeration), 1 to 3 rows of every form, both
// senses, and an objective constant in every third.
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
    const double constants[] = {17.5, -2.25, 3};
    if (seed % 3 == 0) s->set_objective_offset(pick(constants));
    // A cost that needs 17 digits to read back exactly, and a row whose name reads as an integer
    // marker in MPS text (which the MPS writers refuse).
    if (seed % 4 == 1 && n > 1) s->add_objective_item(1, 0.1 + 0.2);
    if (seed % 7 == 3) s->get_row_infos()[0].set_name(zt::lp::name_t("'MARKER'"));
    s->validate_data();
    return s;
}

// A row whose name makes its MPS COLUMNS lines integer marker lines: no MPS writer writes it.
bool has_marker_row(const zt::lp::lp_storage& s) {
    return std::any_of(s.get_row_infos().begin(), s.get_row_infos().end(),
                       [](const auto& r) { return r.get_name().compare("'MARKER'") == 0; });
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


// The writers: the system's LP and MPS writers (the storage), HiGHS's LP, MPS and EMS writers
// through writeModel (HiGHS's model of it, as LinearSolver.writeModel writes it) and
// -vevo.write_model_file of a vevo run on either road, its input the model as HiGHS's MPS writer
// writes it. Each writes to a file named by the stem and the extension and returns the file's name,
// or "" when it refuses the model; its log lines go to `log`.
enum class writer_kind { system, highs, highs_fixed, engine_system_road, engine_highs_road };

const struct writer {
    const char* name;
    const char* extension;
    writer_kind kind;
} c_writers[] = {
    {"system's LP writer", "lp", writer_kind::system},
    {"system's MPS writer", "mps", writer_kind::system},
    {"HiGHS's LP writer (writeModel)", "lp", writer_kind::highs},
    {"HiGHS's MPS writer (writeModel)", "mps", writer_kind::highs},
    {"HiGHS's MPS writer, fixed layout (writeModel, mps_parser_type_free false)", "mps", writer_kind::highs_fixed},
    {"HiGHS's EMS writer (writeModel)", "ems", writer_kind::highs},
    {"vevo.write_model_file .lp, system's road", "lp", writer_kind::engine_system_road},
    {"vevo.write_model_file .lp, HiGHS's road", "lp", writer_kind::engine_highs_road},
    {"vevo.write_model_file .mps, system's road", "mps", writer_kind::engine_system_road},
    {"vevo.write_model_file .mps, HiGHS's road", "mps", writer_kind::engine_highs_road},
    {"vevo.write_model_file .ems, system's road", "ems", writer_kind::engine_system_road},
    {"vevo.write_model_file .ems, HiGHS's road", "ems", writer_kind::engine_highs_road},
};

bool is(const writer& w, const char* extension) {
    return std::strcmp(w.extension, extension) == 0;
}

std::string write(const writer& w, lp_test::env& env, const std::shared_ptr<zt::lp::lp_storage>& s,
                  const std::string& stem, std::string& log) {
    const std::string path = stem + "." + w.extension;
    switch (w.kind) {
    case writer_kind::system: {
        const bool lp = is(w, "lp");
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
    case writer_kind::highs_fixed: return highs_writes(env, *s, path, log, true);
    default: break;
    }
    std::string input_log;
    const std::string input = highs_writes(env, *s, "in_" + path + ".mps", input_log);
    EXPECT_FALSE(input.empty()) << input_log;
    zt::base_factory factory;
    log = app_test::capture_console([&] {
        // A time limit: the file is written before the solve, and some generated models (costs of
        // 1e19 beside integer bounds near 2^31) take the MIP solver long.
        EXPECT_TRUE(factory.init({{"vevo.algorithm_enable", "true"},
                                  {"input_lp_file", input},
                                  {"vevo.use_zt_reader", w.kind == writer_kind::engine_system_road ? "true" : "false"},
                                  {"vevo.write_model_file", path},
                                  {"vevo.time_limit", "5"},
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
        if (!lp_holds(r.get_name().c_str())) return true;
    for (const zt::lp::column_info& c : s.get_col_infos()) {
        if (!lp_holds(c.get_name().c_str())) return true;
        const bool binary = (c.get_var_type() == var_type::binary || c.get_var_type() == var_type::integer) &&
                            c.get_lower_var_bound() == 0.0 && c.get_upper_var_bound() == 1.0;
        const bool bounded = c.get_lower_var_bound() != 0.0 || c.get_upper_var_bound() != c_infinity;
        if (is_number_word(c.get_name().c_str()) && bounded && !binary) return true;
    }
    return false;
}

// What the EMS format cannot hold: an objective sense (its files are minimisations), a
// semi-continuous or semi-integer column.
bool ems_cannot_hold(const zt::lp::lp_storage& s) {
    return s.get_maximization() ||
           std::any_of(s.get_col_infos().begin(), s.get_col_infos().end(), [](const auto& c) {
               return c.get_var_type() == var_type::semi || c.get_var_type() == var_type::semi_integer;
           });
}

// The generated models, each with its HiGHS model, its form, its optimum (checked by enumeration
// for the discrete ones), and the file each writer wrote of it ("" when refused, with the log).
struct written_model {
    uint32_t seed;
    std::shared_ptr<zt::lp::lp_storage> storage;
    HighsModel original;
    model_form form;
    outcome optimum;
};

void for_each_written(lp_test::env& env, uint32_t seeds, const std::function<bool(const writer&)>& which,
                      const std::function<void(const written_model&, const writer&, const std::string& file,
                                               const std::string& log)>& visit) {
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        const bool discrete = seed % 2 == 0;
        written_model m{seed, generated(seed, discrete), {}, {}, {}};
        m.original = highs_model(*m.storage);
        m.form = form_of(m.original);
        m.optimum = solve(m.original);
        if (discrete) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " enumerated\n" + text_of(m.form));
            expect_same_outcome(m.optimum, enumerate(m.original));
        }
        for (const writer& w : c_writers) {
            if (!which(w)) continue;
            // A run's input is one of HiGHS's files, which no format may hold for a model with a
            // marker row (HiGHS's writers of it are checked themselves).
            if ((w.kind == writer_kind::engine_system_road || w.kind == writer_kind::engine_highs_road) &&
                has_marker_row(*m.storage))
                continue;
            const std::string stem = "s" + std::to_string(seed) + "_" + std::to_string(&w - c_writers);
            std::string log;
            const std::string file = write(w, env, m.storage, stem, log);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + w.name + " (" + file + ")\n" +
                         text_of(m.form) + read_text(file));
            visit(m, w, file, log);
        }
    }
}

TEST(lp_written_models, read_back_as_written_by_every_writer_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    std::map<std::string, size_t> refused, read_back;
    std::map<bool, size_t> fixed_layout; // HiGHS's fixed-layout files, by whether they kept it
    size_t refused_reads = 0;
    for_each_written(
        env, 40, [](const writer&) { return true; },
        [&](const written_model& m, const writer& w, const std::string& file, const std::string& log) {
            if (file.empty()) {
                // Refused: only a model the format cannot hold, with what and the format that holds
                // it named; in MPS a row whose COLUMNS lines would read as integer markers.
                if (is(w, "mps")) {
                    EXPECT_TRUE(has_marker_row(*m.storage)) << log;
                    EXPECT_NE(log.find("would read as an integer marker line for the row <'MARKER'>"),
                              std::string::npos)
                        << log;
                    ++refused[w.extension];
                    return;
                }
                EXPECT_TRUE(is(w, "lp") ? lp_cannot_hold(*m.storage)
                                        : is(w, "ems") && ems_cannot_hold(*m.storage))
                    << log;
                EXPECT_NE(log.find("the MPS format holds it"), std::string::npos) << log;
                ++refused[w.extension];
                return;
            }
            EXPECT_FALSE(is(w, "mps") && has_marker_row(*m.storage)) << "written though it holds a marker row";
            // A file in the fixed layout reads on HiGHS's fixed-format reader too; HiGHS's fixed
            // layout writer writes it so unless a name or a value needs more than its field.
            std::vector<road> roads(std::begin(c_roads), std::end(c_roads));
            if (is(w, "mps") && lp_roads::in_fixed_layout(read_text(file)))
                roads.push_back({"HiGHS's fixed-format reader", read_by_highs_fixed});
            if (w.kind == writer_kind::highs_fixed) {
                EXPECT_EQ(lp_roads::in_fixed_layout(read_text(file)),
                          log.find("so using free format rather than fixed format") == std::string::npos)
                    << log;
                EXPECT_EQ(read_text(file).compare(0, 14, "NAME          "), 0);
                ++fixed_layout[lp_roads::in_fixed_layout(read_text(file))];
            }
            for (const road& r : roads) {
                SCOPED_TRACE(r.name);
                const road_read back = r.read(env, file);
                if (is(w, "ems") && r.read == read_by_system) {
                    // The system's readers take no EMS file: refused with a line naming the extension.
                    EXPECT_FALSE(back.ok);
                    EXPECT_NE(back.log.find("Such LP parser for extension <ems> was not created"),
                              std::string::npos)
                        << back.log;
                    ++refused_reads;
                    continue;
                }
                EXPECT_TRUE(back.ok) << back.log;
                if (!back.ok) continue;
                const model_form got = form_of(back.model);
                EXPECT_TRUE(got == m.form) << "read back:\n" << text_of(got);
                expect_same_outcome(solve(back.model), m.optimum);
                ++read_back[w.extension];
            }
        });
    EXPECT_GE(refused["lp"], 1u);
    EXPECT_GE(refused["ems"], 1u);
    EXPECT_GE(refused["mps"], 5u);
    EXPECT_GE(fixed_layout[true], 5u);
    EXPECT_GE(fixed_layout[false], 5u);
    EXPECT_GE(read_back["lp"], 150u);
    EXPECT_GE(read_back["mps"], 300u);
    EXPECT_GE(read_back["ems"], 10u);
    EXPECT_GE(refused_reads, 10u);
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
        // vevo's writers are HiGHS's; an EMS text has no end keyword, so no cut of it shows.
        if ((w.kind != writer_kind::system && w.kind != writer_kind::highs) || is(w, "ems")) continue;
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

// ---- The peers, cbc and glpsol, on the written files.


bool any_column(const zt::lp::lp_storage& s, const std::function<bool(const zt::lp::column_info&)>& holds) {
    return std::any_of(s.get_col_infos().begin(), s.get_col_infos().end(), holds);
}

bool has_semi_column(const zt::lp::lp_storage& s) {
    return any_column(s, [](const auto& c) {
        return c.get_var_type() == var_type::semi || c.get_var_type() == var_type::semi_integer;
    });
}

bool has_name(const zt::lp::lp_storage& s, const std::function<bool(const zt::lp::name_t&)>& holds) {
    return any_column(s, [&](const auto& c) { return holds(c.get_name()); }) ||
           std::any_of(s.get_row_infos().begin(), s.get_row_infos().end(),
                       [&](const auto& r) { return holds(r.get_name()); });
}

bool has_bracket_name(const zt::lp::lp_storage& s) {
    return has_name(s, [](const zt::lp::name_t& name) { return std::strchr(name.c_str(), '[') != nullptr; });
}

// The forms of a model that a peer reads otherwise than written (the table of the peers' readings
// of docs/model-files.md, which the forms test keeps true): what the model holds of them, or
// nullptr when the peer must read the file as the model written.
const char* peer_lacks(const peer& p, bool lp, const zt::lp::lp_storage& s) {
    const bool constant = s.get_objective_offset() != 0.0;
    if (p.read == cbc_reads) {
        // It stops on some models with semi-continuous columns, and takes no SI bound.
        if (has_semi_column(s)) return "semi-continuous or semi-integer columns";
        if (lp && constant && !s.get_maximization()) return "the constant of a minimisation in LP";
        if (lp && any_column(s, [](const auto& c) { return c.get_name().compare("st") == 0; }))
            return "a column named st in LP";
        if (!lp && s.get_maximization()) return "a maximisation in MPS";
        return nullptr;
    }
    if (has_semi_column(s)) return "semi-continuous or semi-integer columns";
    if (lp && constant) return "an objective constant in LP";
    if (lp && has_bracket_name(s)) return "names with brackets in LP";
    if (lp && has_name(s, [](const zt::lp::name_t& name) { return name.c_str()[0] == '.'; }))
        return "names beginning with '.' in LP";
    if (!lp && s.get_maximization()) return "a maximisation in MPS";
    if (!lp && constant) return "an objective constant in MPS";
    return nullptr;
}

// The peer reads every file of the generated models that the system's and HiGHS's LP and MPS
// writers write (vevo's writers are HiGHS's) as the model written, unless the model holds a form
// the peer reads otherwise.
void expect_peer_reads_written_models(const peer& p) {
    if (!on_path(p.program))
        GTEST_SKIP() << p.program << " is not installed (Debian's " << p.package
                     << "): its readings are not checked";
    app_test::scratch_dir dir;
    lp_test::env env;
    std::map<std::string, std::map<std::string, size_t>> counts; // writer -> reading -> files
    for_each_written(
        env, 160,
        [](const writer& w) {
            return (w.kind == writer_kind::system || w.kind == writer_kind::highs ||
                    w.kind == writer_kind::highs_fixed) &&
                   !is(w, "ems");
        },
        [&](const written_model& m, const writer& w, const std::string& file, const std::string&) {
            if (file.empty()) return;
            // glpsol reads a file in the fixed layout as fixed format (--mps).
            const bool fixed = w.kind == writer_kind::highs_fixed && lp_roads::in_fixed_layout(read_text(file));
            const peer_reading r = fixed && p.read == glpsol_reads ? glpsol_reads_as("--mps", file)
                                                                    : p.read(file, is(w, "lp"));
            auto& count = counts[w.name];
            if (r.verdict == peer_verdict::no_answer) {
                ++count["no answer in time"];
                return;
            }
            if (const char* form = peer_lacks(p, is(w, "lp"), *m.storage)) {
                ++count[std::string("holds ") + form];
                return;
            }
            const bool answered = r.verdict == peer_verdict::answered;
            const bool same = answered && same_outcome(r.answer, m.optimum);
            EXPECT_TRUE(same) << p.name << " answers status " << static_cast<int>(r.answer.status) << ", "
                              << r.answer.objective << " (" << (answered ? "answered" : "no answer")
                              << ") against " << static_cast<int>(m.optimum.status) << ", "
                              << m.optimum.objective << "\n"
                              << r.output;
            ++count[same ? "read as written" : answered ? "another optimum" : "refused or stopped"];
        });
    std::string table;
    for (const auto& [w, readings] : counts) {
        table += w + ":";
        for (const auto& [reading, n] : readings)
            table += zt::ssb(" %s %zd;", reading, static_cast<int64_t>(n)).c_str();
        table += "\n";
        EXPECT_GE(readings.count("read as written") != 0 ? readings.at("read as written") : 0, 5u) << w;
    }
    testing::Test::RecordProperty("readings", table);
}

TEST(lp_written_models, cbc_reads_every_written_file_as_written_but_the_forms_it_lacks) {
    expect_peer_reads_written_models(c_peers[0]);
}

TEST(lp_written_models, glpsol_reads_every_written_file_as_written_but_the_forms_it_lacks) {
    expect_peer_reads_written_models(c_peers[1]);
}

// One small model per form, with names of its own; the forms test writes each with the system's
// and HiGHS's LP and MPS writers.
struct form_model {
    const char* form;
    std::function<std::shared_ptr<zt::lp::lp_storage>()> make;
    bool lp = true, mps = true; // the formats that hold it
};

std::shared_ptr<zt::lp::lp_storage> named(std::shared_ptr<zt::lp::lp_storage> s,
                                          std::vector<const char*> columns,
                                          std::vector<const char*> rows = {}) {
    for (size_t j = 0; j < columns.size(); ++j) s->get_col_infos()[j].set_name(zt::lp::name_t(columns[j]));
    for (size_t i = 0; i < rows.size(); ++i) s->get_row_infos()[i].set_name(zt::lp::name_t(rows[i]));
    return s;
}

std::shared_ptr<zt::lp::lp_storage> with_constant(std::shared_ptr<zt::lp::lp_storage> s, double constant) {
    s->set_objective_offset(constant);
    return s;
}

const form_model c_form_models[] = {
    // min -x0 - x1 - 0.5 x2, 2 x0 + 2 x1 + x2 <= 3.5: -1.5 (the relaxation -1.75).
    {"integer and binary columns",
     [] {
         return lp_test::make_storage(
             {{0, 10, var_type::integer}, {0, 10, var_type::integer}, {0, 1, var_type::binary}},
             {{-c_infinity, 3.5}}, {{0, 0, 2}, {0, 1, 2}, {0, 2, 1}}, {-1, -1, -0.5});
     }},
    // x0 is 0 or in [2, 4], x0 + x1 <= 1.5: -1 (-1.5 as a continuous column, infeasible on [2, 4]).
    {"semi-continuous columns",
     [] {
         return lp_test::make_storage({{2, 4, var_type::semi}, {0, 1, var_type::floating}},
                                      {{-c_infinity, 1.5}}, {{0, 0, 1}, {0, 1, 1}}, {-1, -1});
     }},
    // min 0.5 x0 + 2 x1 - x2, x0 0 or in [1, 10], 2 x0 >= 6, x1 and x2 binary: 0.5.
    {"semi-continuous columns beside integer ones",
     [] {
         return lp_test::make_storage(
             {{1, 10, var_type::semi}, {0, 1, var_type::binary}, {0, 1, var_type::binary}}, {{6, c_infinity}},
             {{0, 0, 2}}, {0.5, 2, -1});
     }},
    // x0 is 0 or a whole number in [2, 4], x0 + x1 <= 2.7: -2.35 (-2.7 as a semi-continuous column).
    {"semi-integer columns",
     [] {
         return lp_test::make_storage({{2, 4, var_type::semi_integer}, {0, 1, var_type::floating}},
                                      {{-c_infinity, 2.7}}, {{0, 0, 1}, {0, 1, 1}}, {-1, -0.5});
     }},
    // min x0 + 17.5, x0 whole in [1, 3]: 18.5.
    {"an objective constant in a minimisation",
     [] {
         return with_constant(lp_test::make_storage({{1, 3, var_type::integer}, {0, 2, var_type::floating}},
                                                    {{-c_infinity, 4}}, {{0, 0, 1}, {0, 1, 1}}, {1, 0}),
                              17.5);
     }},
    // max x0 - 2.25, x0 + x1 <= 2.5, x0 whole: -0.25.
    {"an objective constant in a maximisation",
     [] {
         return with_constant(lp_test::make_storage({{0, 3, var_type::integer}, {0, 2, var_type::floating}},
                                                    {{-c_infinity, 2.5}}, {{0, 0, 1}, {0, 1, 1}}, {1, 0},
                                                    true),
                              -2.25);
     }},
    // max x0 + x1, x0 + 2 x1 <= 4, 3 x0 + x1 <= 6: 2.8.
    {"a maximisation",
     [] {
         return lp_test::make_storage(
             {{0, c_infinity, var_type::floating}, {0, c_infinity, var_type::floating}},
             {{-c_infinity, 4}, {-c_infinity, 6}}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}}, {1, 1},
             true);
     }},
    // A row without entries beside x0 + x1 >= 1: 1.
    {"a row without terms",
     [] {
         return lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                      {{1, c_infinity}, {-1, 6}}, {{0, 0, 1}, {0, 1, 1}}, {1, 1});
     }},
    // No costs, x0 + x1 >= 1: 0.
    {"an objective without terms",
     [] {
         return lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                      {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 1}}, {0, 0});
     }},
    // min x0 - x1 - x2, -3 <= x0 - x1 <= 2, x0 + x2 = 2, x1 fixed at 4, x2 in [-2, 3], x0 free: -7.
    {"ranged and equality rows, free, negative and fixed bounds",
     [] {
         return lp_test::make_storage({{-c_infinity, c_infinity, var_type::floating},
                                       {4, 4, var_type::floating},
                                       {-2, 3, var_type::integer}},
                                      {{-3, 2}, {2, 2}}, {{0, 0, 1}, {0, 1, -1}, {1, 0, 1}, {1, 2, 1}},
                                      {1, -1, -1});
     }},
    // A row without sides (free) beside x0 >= 1: 1.
    {"a row without sides",
     [] {
         return lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                      {{1, c_infinity}, {-c_infinity, c_infinity}},
                                      {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {1, 1});
     }},
    {"names with brackets (x[1], r[3])",
     [] {
         return named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                            {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 2}}, {1, 1}),
                      {"x[1]", "y"}, {"r[3]"});
     }},
    // As in the netlib models (adlittle's ...100).
    {"names that begin with '.' (...100, .r)",
     [] {
         return named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                            {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 2}}, {1, 1}),
                      {"...100", "y"}, {".r"});
     }},
    {"a column named st",
     [] {
         return named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                            {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 2}}, {1, 1}),
                      {"x", "st"});
     }},
    // Names that are section words of the LP format. min -x0 - x1, 2 x0 + 2 x1 <= 33, x0 in [0, 10],
    // x1 whole in [0, 10]: -16.5.
    {"a column named bounds",
     [] {
         return named(lp_test::make_storage({{0, 10, var_type::floating}, {0, 10, var_type::integer}},
                                            {{-c_infinity, 33}}, {{0, 0, 2}, {0, 1, 2}}, {-1, -1}),
                      {"bounds", "y"});
     }},
    // min -x0 - x1, 2 x0 + 2 x1 <= 33, x0 <= 10 as a row, x0 free, x1 whole in [0, 5]: -15 (the free
    // column's bound line begins with its name).
    {"a free column named generals",
     [] {
         return named(lp_test::make_storage({{-c_infinity, c_infinity, var_type::floating}, {0, 5, var_type::integer}},
                                            {{-c_infinity, 33}, {-c_infinity, 10}},
                                            {{0, 0, 2}, {0, 1, 2}, {1, 0, 1}}, {-1, -1}),
                      {"generals", "y"});
     }},
    {"names a/b, q.7, free, nan, inf and Infinity",
     [] {
         return named(
             lp_test::make_storage({{0, 4, var_type::floating},
                                    {0, 4, var_type::floating},
                                    {0, 4, var_type::floating},
                                    {0, 4, var_type::floating},
                                    {0, c_infinity, var_type::floating},
                                    {0, 1, var_type::binary}},
                                   {{1, c_infinity}, {2, c_infinity}},
                                   {{0, 0, 1}, {0, 1, 2}, {0, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
                                   {1, 3, 2, 1, 2, 1}),
             {"a/b", "q.7", "free", "nan", "inf", "Infinity"}, {"c/2", "free"});
     }},
    {"names the LP format cannot hold (1x, a-b, u;v, p+q, w], x\\y, .5q)",
     [] {
         return named(lp_test::make_storage({{0, 4, var_type::floating},
                                             {0, 4, var_type::floating},
                                             {0, 4, var_type::floating},
                                             {0, 4, var_type::floating}},
                                            {{1, c_infinity}, {2, c_infinity}, {-c_infinity, 9}},
                                            {{0, 0, 1}, {0, 1, 2}, {1, 2, 1}, {1, 3, 1}, {2, 0, 1}},
                                            {1, 3, 2, 1}),
                      {"1x", "u;v", "p+q", "w]"}, {"a-b", "x\\y", ".5q"});
     },
     false},
};

// A peer's reading of one file as the table words it: read (the optimum written), misread
// (another), refused, stops (ends abnormally) or no answer.
std::string verdict_word(const peer_reading& r, const outcome& optimum) {
    switch (r.verdict) {
    case peer_verdict::refused:
        return "refused";
    case peer_verdict::stopped:
        return "stops";
    case peer_verdict::no_answer:
        return "no answer";
    default:
        break;
    }
    return same_outcome(r.answer, optimum) ? "read" : "misread";
}

// The table of docs/model-files.md headed "| form | file | cbc 2.10 | glpsol 5.0 |": (form, file)
// -> the words of the cbc and glpsol cells before an explanation in brackets ("read", "misread",
// "refused", "stops", "misread / refused" where the writers' files read apart).
std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> docs_peer_table() {
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> table;
    const std::string text = read_text(TVX_SOURCE_DIR "/docs/model-files.md");
    const size_t start = text.find("\n| form | file | cbc 2.10 | glpsol 5.0 |\n");
    EXPECT_NE(start, std::string::npos) << "docs/model-files.md holds no table of the peers' readings";
    if (start == std::string::npos) return table;
    const auto first_word = [](const std::string& cell) {
        size_t e = 0;
        while (e < cell.size() && (std::isalpha(static_cast<unsigned char>(cell[e])) || cell[e] == ' ' || cell[e] == '/') &&
               cell.compare(e, 2, " (") != 0)
            ++e;
        std::string w = cell.substr(0, e);
        while (!w.empty() && w.back() == ' ') w.pop_back();
        return w;
    };
    for (size_t b = text.find('\n', start + 1) + 1; b < text.size() && text[b] == '|';) {
        const size_t e = text.find('\n', b);
        std::vector<std::string> cells;
        for (size_t c = b + 1; c < e;) {
            const size_t bar = text.find('|', c);
            std::string cell = text.substr(c, bar - c);
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
            c = bar + 1;
        }
        if (cells.size() == 4 && cells[0] != "---") {
            std::string form = cells[0];
            form.erase(std::remove(form.begin(), form.end(), '`'), form.end());
            table[{form, cells[1]}] = {first_word(cells[2]), first_word(cells[3])};
        }
        b = e + 1;
    }
    return table;
}

// Each form, written by the system's and HiGHS's writer of each format, reads on each installed
// peer as the docs' table says (the same reading from both writers), and the table lists every form.
TEST(lp_written_models, peer_readings_of_each_form_match_the_docs_table) {
    std::vector<const peer*> installed;
    for (const peer& p : c_peers)
        if (on_path(p.program)) installed.push_back(&p);
    if (installed.empty())
        GTEST_SKIP() << "neither cbc nor glpsol is installed: the peers' readings are not checked";
    app_test::scratch_dir dir;
    lp_test::env env;
    const auto documented = docs_peer_table();
    std::string measured;
    for (const form_model& f : c_form_models) {
        const auto s = f.make();
        const HighsModel original = highs_model(*s);
        const outcome optimum = solve(original);
        ASSERT_EQ(optimum.status, HighsModelStatus::kOptimal) << f.form;
        const auto& types = original.lp_.integrality_;
        if (!types.empty() && std::none_of(types.begin(), types.end(),
                                           [](HighsVarType t) { return t == HighsVarType::kContinuous; }))
            expect_same_outcome(optimum, enumerate(original));
        for (const char* format : {"LP", "MPS"}) {
            const bool lp = std::strcmp(format, "LP") == 0;
            if (!(lp ? f.lp : f.mps)) continue;
            std::string cells[2];
            for (const peer* p : installed) {
                // One word when both writers' files read alike, else both words.
                std::set<std::string> words;
                for (const writer& w : c_writers) {
                    if ((w.kind != writer_kind::system && w.kind != writer_kind::highs) ||
                        !is(w, lp ? "lp" : "mps"))
                        continue;
                    std::string log;
                    const std::string file =
                        write(w, env, s, w.kind == writer_kind::system ? "form_s" : "form_h", log);
                    ASSERT_FALSE(file.empty()) << f.form << ", " << w.name << ": " << log;
                    words.insert(verdict_word(p->read(file, lp), optimum));
                    // Both roads read every form back as written.
                    for (const road& r : c_roads) {
                        const road_read back = r.read(env, file);
                        EXPECT_TRUE(back.ok && form_of(back.model) == form_of(original))
                            << f.form << ", " << w.name << ", " << r.name << "\n" << read_text(file) << back.log;
                    }
                }
                for (const std::string& word : words)
                    cells[p - c_peers] += (cells[p - c_peers].empty() ? "" : " / ") + word;
            }
            measured +=
                std::string("| ") + f.form + " | " + format + " | " + cells[0] + " | " + cells[1] + " |\n";
            const auto found = documented.find({f.form, format});
            if (found == documented.end()) {
                ADD_FAILURE() << "the docs' table has no row for " << f.form << " (" << format << ")";
                continue;
            }
            for (const peer* p : installed) {
                const std::string& want = p == &c_peers[0] ? found->second.first : found->second.second;
                EXPECT_EQ(cells[p - c_peers], want) << f.form << " (" << format << ") on " << p->name;
            }
        }
    }
    EXPECT_FALSE(HasFailure()) << "the readings measured:\n" << measured;
}

// ---- Every form of name and value, each model written by every writer and read back by every
// reader of its format.

// The names the generated models draw: "//" or "*" first (a comment's start at a line's first
// column), blanks at an end (the readers take a name without them: " b" reads back as "b", and
// "x " beside "x" is one name read back), section words, MARKER, digits only, 8, 9 and 122
// bytes, non-ASCII letters.
const std::vector<std::string> c_pool_column_names = {
    "x", "x ", "//y", "*a", " b", "ROWS", "RHS", "MARKER", "123", "abcdefgh", "abcdefghi", "caf\xC3\xA9", "free",
    "inf", "q.7", std::string(122, 'n')};
const std::vector<std::string> c_pool_row_names = {
    "c1", "c1 ", "//r", "*r", " r", "RANGES", "BOUNDS", "MARKER", "12", "rowname9", "\xC3\xA9t\xC3\xA9",
    std::string(122, 'r')};
// Values at the edges of what a text and a double hold: signed zeros, the smallest, a decimal
// fraction, whole numbers near 2^31 and 2^53, and 1e19 to 1e21 (1e20 and more are infinite as
// bounds, sides and costs) and beyond.
const double c_pool_values[] = {0,    -0.0,       1e-300,      0.1,         10,   300,  1500, 2147483647,
                                2147483648, -2147483649, 9007199254740992, 1e19, 1e20, 1e21, -1e21,
                                1e300, 0.30000000000000004, -2.5};

// A value of 17 significant digits: no decimal of 16 reads back as it.
double seventeen_digits(std::mt19937& rng) {
    for (;;) {
        const double v = (1.0 + static_cast<double>(rng()) / 4294967296.0) * std::ldexp(1.0, static_cast<int>(rng() % 9) - 4);
        if (number_oracle::fewest_digits(v) == 17) return v;
    }
}

// Forms of their own, added to the models of the pools (each model draws its own, apart from the
// pools' draws): a column named as a number word (inf, Infinity, INF, infinity) of default bounds
// with a coefficient of 1 or -1, alone in a row, first and later in a sum; names beginning with
// '/'; up to three columns and a row without a name; ranged rows of decimal sides of 3 digits,
// which the MPS form often cannot hold (-2 <= x <= 0.3 reads back as -1.9999999999999998 <= x);
// costs, entries and sides of 17 digits.
void add_written_forms(zt::lp::lp_storage& s, uint32_t seed) {
    std::mt19937 rng(seed * 7919u + 17u);
    auto& cols = s.get_col_infos();
    auto& rows = s.get_row_infos();
    const auto add_row = [&](const std::string& name, double l, double u) {
        rows.emplace_back(zt::lp::name_t(name), zt::lp::ineq_type::unknown, l, u);
        s.create_ineq_type_by_borders();
        return rows.size() - 1;
    };
    if (seed % 5 == 3) {
        const char* const words[] = {"inf", "Infinity", "INF", "infinity"};
        const double one = rng() % 2 == 0 ? 1.0 : -1.0;
        cols.emplace_back(zt::lp::name_t(words[rng() % 4]), 0.0, c_infinity, zt::lp::c_unknown_var_block,
                          var_type::floating);
        const size_t j = cols.size() - 1;
        s.update_objective_size(cols.size());
        s.add_objective_item(j, one);
        // Alone in a row (a side against no term, written as a sign before the word), then first
        // and later beside the first column.
        s.add_cell(add_row("w_alone", one > 0 ? -c_infinity : -4, one > 0 ? 4 : c_infinity), j, one);
        const size_t both = add_row("w_both", -c_infinity, 9);
        s.add_cell(both, j, -one);
        s.add_cell(both, 0, 1);
    }
    if (seed % 4 == 2) {
        cols[rng() % cols.size()].set_name(zt::lp::name_t(rng() % 2 == 0 ? "/x" : "//z"));
        if (!rows.empty()) rows[rng() % rows.size()].set_name(zt::lp::name_t("/c1"));
    }
    if (seed % 3 == 1) {
        // Sides l and u of up to 3 digits, two decimals, l < u.
        for (int k = 0; k < 3; ++k) {
            const int l = static_cast<int>(rng() % 1999) - 999, u = l + 1 + static_cast<int>(rng() % 999);
            const size_t i = add_row("d" + std::to_string(k), l / 100.0, u / 100.0);
            for (size_t j = 0; j < cols.size(); ++j)
                if (rng() % 2 == 0 || j == 0) s.add_cell(i, j, 1 + static_cast<double>(rng() % 3));
        }
    }
    if (seed % 3 == 2) {
        s.add_objective_item(0, seventeen_digits(rng));
        const size_t i = add_row("s17", -c_infinity, 10 * seventeen_digits(rng));
        s.add_cell(i, cols.size() - 1, seventeen_digits(rng));
    }
    if (seed % 6 == 5) {
        // Up to three columns and one row without a name; all of them in a small model.
        const size_t blanks = std::min<size_t>(cols.size(), 1 + rng() % 3);
        for (size_t k = 0; k < blanks; ++k) cols[rng() % cols.size()].set_name(zt::lp::name_t(""));
        if (!rows.empty()) rows[rng() % rows.size()].set_name(zt::lp::name_t(""));
    }
}

// A model of the pools: 1 to 6 columns of every type (every fifth model 24 columns of integer
// blocks between continuous ones), 0 to 4 rows of every form, both senses and a constant.
std::shared_ptr<zt::lp::lp_storage> generated_edges(uint32_t seed) {
    std::mt19937 rng(seed);
    const auto value = [&] { return c_pool_values[rng() % (sizeof(c_pool_values) / sizeof(c_pool_values[0]))]; };
    const auto sign = [&](double v) { return rng() % 3 == 0 ? -v : v; };
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("edges");
    s->set_maximization(rng() % 2 == 1);
    std::vector<std::string> columns = c_pool_column_names, rows = c_pool_row_names;
    std::shuffle(columns.begin(), columns.end(), rng);
    std::shuffle(rows.begin(), rows.end(), rng);
    const bool blocks = seed % 5 == 0;
    const size_t n = blocks ? 24 : 1 + rng() % 6, m = rng() % 5;
    const var_type types[] = {var_type::floating, var_type::integer, var_type::binary, var_type::semi,
                              var_type::semi_integer};
    for (size_t j = 0; j < n; ++j) {
        const var_type t = blocks ? (j % 3 == 2 ? var_type::floating : var_type::integer) : types[rng() % 5];
        // A lower bound of 1e20 or more, or an upper one of -1e20 or less, is no model's.
        double l = sign(value()), u = rng() % 4 == 0 ? c_infinity : sign(value());
        if (l > u) std::swap(l, u);
        if (rng() % 5 == 0 || l >= 1e20) l = -c_infinity;
        if (u <= -1e20) u = c_infinity;
        if (t == var_type::binary) l = 0, u = 1;
        if (t == var_type::semi || t == var_type::semi_integer) l = 1 + rng() % 3, u = 10;
        // Half the names from the pool, the others plain.
        const std::string name = j < columns.size() && rng() % 2 == 0 ? columns[j] : "x" + std::to_string(j);
        s->get_col_infos().emplace_back(zt::lp::name_t(name), l, u, zt::lp::c_unknown_var_block, t);
    }
    for (size_t j = 0; j < n; ++j)
        if (const double c = sign(value()); c != 0.0 || rng() % 4 == 0) s->add_objective_item(j, c);
    s->update_objective_size(n);
    for (size_t i = 0; i < m; ++i) {
        double l = -c_infinity, u = c_infinity;
        // A side of 1e20 or more in magnitude only where it is infinite: an upper one or a lower one
        // of -1e20 or less.
        double b = sign(value());
        const int form = rng() % 5;
        if (std::fabs(b) >= 1e20 && !(form == 0 && b > 0) && !(form == 1 && b < 0)) b = b > 0 ? 1e19 : -1e19;
        switch (form) {
        case 0: u = b; break;
        case 1: l = b; break;
        case 2: l = u = b; break;
        case 3: l = b, u = b + 1.5; break;  // ranged
        default: break;                    // free
        }
        const std::string name = rng() % 2 == 0 ? rows[i] : "r" + std::to_string(i);
        s->get_row_infos().emplace_back(zt::lp::name_t(name), zt::lp::ineq_type::unknown, l, u);
    }
    s->create_ineq_type_by_borders();
    const double coefficients[] = {1, -1, 0.1, 2147483648, 1e-7, 3, 0.30000000000000004};
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j)
            if (rng() % 2 == 0) s->add_cell(i, j, coefficients[rng() % 7]);
    const double constants[] = {17.5, -0.1, 1e19, 2147483648};
    if (rng() % 3 == 0) s->set_objective_offset(constants[rng() % 4]);
    add_written_forms(*s, seed);
    s->validate_data();
    return s;
}

// A model as a reader's result holds it: passed to HiGHS, which takes a bound, a side or a cost
// of 1e20 or more as infinite, with its names as the readers read them, without the blanks at
// their ends; none when HiGHS refuses it, or two of its names read as one.
std::optional<model_form> held_form(HighsModel model) {
    const auto trim = [](std::vector<std::string>& names) {
        std::set<std::string> seen;
        for (std::string& name : names) {
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            if (!seen.insert(name).second) return false;
        }
        return true;
    };
    if (!trim(model.lp_.col_names_) || !trim(model.lp_.row_names_)) return std::nullopt;
    Highs h;
    h.setOptionValue("output_flag", false);
    if (h.passModel(model) == HighsStatus::kError) return std::nullopt;
    return form_of(h.getModel());
}

// The form `model` reads as from a file whose writer made up names for its unnamed columns: each
// such column named as a column of `back` that bears no name given in `model`, in the pairing
// under which the two read alike (the first pairing where none does); none when `back` holds
// another count of such names. Unnamed rows take names of their own (a row's name is no part of
// the form).
std::optional<model_form> form_named_as(HighsModel model, const HighsModel& back) {
    const auto trimmed = [](std::string name) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        return name;
    };
    std::set<std::string> given;
    std::vector<size_t> unnamed;
    for (size_t j = 0; j < model.lp_.col_names_.size(); ++j) {
        if (model.lp_.col_names_[j].empty()) unnamed.push_back(j);
        else given.insert(trimmed(model.lp_.col_names_[j]));
    }
    std::vector<std::string> made_up;
    for (const std::string& name : back.lp_.col_names_)
        if (given.count(trimmed(name)) == 0) made_up.push_back(trimmed(name));
    if (made_up.size() != unnamed.size()) return std::nullopt;
    for (size_t i = 0; i < model.lp_.row_names_.size(); ++i)
        if (model.lp_.row_names_[i].empty()) model.lp_.row_names_[i] = "\x01row" + std::to_string(i);
    std::sort(made_up.begin(), made_up.end());
    const std::optional<model_form> got = held_form(back);
    std::optional<model_form> first;
    do {
        for (size_t k = 0; k < unnamed.size(); ++k) model.lp_.col_names_[unnamed[k]] = made_up[k];
        const std::optional<model_form> named = held_form(model);
        if (!first) first = named;
        if (named && got && *named == *got) return named;
    } while (std::next_permutation(made_up.begin(), made_up.end()));
    return first;
}

bool has_unnamed(const zt::lp::lp_storage& s) {
    return has_name(s, [](const zt::lp::name_t& name) { return name.empty(); });
}

// Whether an MPS file holds the ranged row l <= a x <= u (both finite, apart) exactly: of the
// ranges within 64 doubles of u - l, one from which a reader computes l as u - R (an L or an E
// row) or u as l + R (a G or an E row). Brute force, wider than any writer's search.
bool mps_holds_range(double l, double u) {
    double r = u - l;
    for (int k = 0; k < 64; ++k) r = std::nextafter(r, 0.0);
    for (int k = 0; k <= 128; ++k, r = std::nextafter(r, HUGE_VAL))
        if (r > 0 && (u - r == l || l + r == u)) return true;
    return false;
}

// The ranged rows an MPS file cannot hold, each with the side it reads back with: the writers
// write it as the L row of the difference, whose left side reads back as u - (u - l).
std::vector<std::pair<HighsInt, double>> mps_inexact_rows(const HighsLp& lp) {
    std::vector<std::pair<HighsInt, double>> rows;
    for (HighsInt i = 0; i < lp.num_row_; ++i) {
        const double l = lp.row_lower_[i], u = lp.row_upper_[i];
        if (l != u && l > -kHighsInf && u < kHighsInf && !mps_holds_range(l, u)) rows.emplace_back(i, u - (u - l));
    }
    return rows;
}

// The model as an MPS file holds it (its inexact ranged rows as they read back).
HighsModel as_mps_holds(HighsModel model) {
    for (const auto& [i, l] : mps_inexact_rows(model.lp_)) model.lp_.row_lower_[i] = l;
    return model;
}

// The writers a model goes through once each: the system's, and HiGHS's through writeModel (the
// vevo runs write with HiGHS's writers too, and the generator above runs them).
bool once_each(const writer& w) {
    return w.kind == writer_kind::system || w.kind == writer_kind::highs || w.kind == writer_kind::highs_fixed;
}

// No line of a written file begins with one of the names: a name stands after a blank, so that
// none reads as a comment ("//y", "*a") or a section word at a line's first column.
bool names_stand_indented(const std::string& text, const std::vector<std::string>& names) {
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        for (const std::string& name : names)
            if (text.compare(b, name.size(), name) == 0) return false;
        b = e + 1;
    }
    return true;
}

// The first difference of two forms, its numbers exact ("" when none).
std::string difference(const model_form& got, const model_form& want) {
    if (got.maximize != want.maximize) return "the sense";
    if (got.offset != want.offset) return zt::ssb("the constant %.17g, not %.17g", got.offset, want.offset).c_str();
    for (const auto& [name, c] : want.columns) {
        const auto found = got.columns.find(name);
        if (found == got.columns.end()) return "no column <" + name + ">";
        if (found->second != c)
            return zt::ssb("column <%s> [%.17g, %.17g] type %d cost %.17g, not [%.17g, %.17g] type %d cost %.17g",
                           name, std::get<0>(found->second), std::get<1>(found->second), std::get<2>(found->second),
                           std::get<3>(found->second), std::get<0>(c), std::get<1>(c), std::get<2>(c), std::get<3>(c))
                .c_str();
    }
    if (got.columns.size() != want.columns.size()) return "other columns";
    if (got.rows == want.rows) return "";
    std::string rows = "the rows read:\n";
    for (const auto& [terms, sense, value] : got.rows) {
        for (const auto& [name, v] : terms) rows += zt::ssb(" %.17g %s", v, name).c_str();
        rows += zt::ssb(" %c %.17g\n", sense, value).c_str();
    }
    return rows;
}

bool is_engine(const writer& w) {
    return w.kind == writer_kind::engine_system_road || w.kind == writer_kind::engine_highs_road;
}

// The forms of the generated models a peer cannot read, beside those of peer_lacks: neither takes
// a name of other than ASCII letters in LP (cbc drops every name, glpsol refuses the file); cbc
// stops on a cost of 1e25 or more (an assertion of its simplex) and takes no LP name that begins
// with '/'; glpsol refuses an LP file without rows (the LP writers leave a free row out).
const char* peer_lacks_edges(const peer& p, bool lp, const zt::lp::lp_storage& s) {
    if (const char* form = peer_lacks(p, lp, s)) return form;
    if (lp && has_name(s, [](const zt::lp::name_t& name) {
            return std::any_of(name.c_str(), name.c_str() + name.size(), [](char c) { return (c & 0x80) != 0; });
        }))
        return "names of other than ASCII letters in LP";
    if (p.read == cbc_reads) {
        // It refuses an LP file with a name that begins with '/', or reads it as another model.
        if (lp && has_name(s, [](const zt::lp::name_t& name) { return name.c_str()[0] == '/'; }))
            return "names beginning with '/' in LP";
        const auto& costs = s.get_objective();
        if (std::any_of(costs.begin(), costs.end(), [](double c) { return std::fabs(c) >= 1e25; }))
            return "a cost of 1e25 or more";
        return nullptr;
    }
    // The LP writers leave a free row out (a side of 1e20 or more is infinite).
    if (lp && std::all_of(s.get_row_infos().begin(), s.get_row_infos().end(), [](const zt::lp::row_info& r) {
            return r.get_left_border() <= -1e20 && r.get_right_border() >= 1e20;
        }))
        return "a model without rows in LP";
    return nullptr;
}

// The peers read every LP and MPS file the system's and HiGHS's writers write of the generated
// models (glpsol a file in the fixed layout as fixed format): none is refused, or ends the peer,
// unless the model holds a form the peer lacks. The peers take a cost of 1e20 or more as written,
// not as infinite, so their optimum is checked on the models whose values are all below 1e19.
void expect_peer_reads_generated_models(const peer& p) {
    if (!on_path(p.program))
        GTEST_SKIP() << p.program << " is not installed (Debian's " << p.package
                     << "): its readings are not checked";
    app_test::scratch_dir dir;
    lp_test::env env;
    std::map<std::string, size_t> counts;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const auto s = generated_edges(seed);
        const HighsModel original = highs_model(*s);
        bool tame = true;
        for (const auto& values : {original.lp_.col_cost_, original.lp_.col_lower_, original.lp_.col_upper_,
                                   original.lp_.row_lower_, original.lp_.row_upper_, original.lp_.a_matrix_.value_})
            for (const double v : values) tame = tame && (std::isinf(v) || std::fabs(v) < 1e19);
        tame = tame && std::fabs(original.lp_.offset_) < 1e19;
        for (const writer& w : c_writers) {
            if (!once_each(w) || is(w, "ems")) continue;
            std::string log;
            const std::string file = write(w, env, s, "peer" + std::to_string(seed), log);
            if (file.empty()) continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + w.name + "\n" + read_text(file));
            if (const char* form = peer_lacks_edges(p, is(w, "lp"), *s)) {
                ++counts[std::string("holds ") + form];
                continue;
            }
            const bool fixed = is(w, "mps") && lp_roads::in_fixed_layout(read_text(file));
            const peer_reading r =
                fixed && p.read == glpsol_reads ? glpsol_reads_as("--mps", file) : p.read(file, is(w, "lp"));
            EXPECT_TRUE(r.verdict == peer_verdict::answered || r.verdict == peer_verdict::no_answer)
                << p.name << " refuses or stops:\n" << r.output;
            if (tame && r.verdict == peer_verdict::answered) {
                const outcome optimum = solve(original);
                EXPECT_TRUE(same_outcome(r.answer, optimum))
                    << p.name << " answers " << static_cast<int>(r.answer.status) << ", " << r.answer.objective
                    << " against " << static_cast<int>(optimum.status) << ", " << optimum.objective << "\n"
                    << r.output;
                ++counts["optimum checked"];
            }
            ++counts["read"];
        }
    }
    EXPECT_GE(counts["read"], 20u);
    std::string table;
    for (const auto& [reading, n] : counts) table += zt::ssb("%s %zd; ", reading, static_cast<int64_t>(n)).c_str();
    testing::Test::RecordProperty("readings", table);
}

TEST(lp_written_models, cbc_reads_every_generated_file) {
    expect_peer_reads_generated_models(c_peers[0]);
}

TEST(lp_written_models, glpsol_reads_every_generated_file) {
    expect_peer_reads_generated_models(c_peers[1]);
}

// A solve's solution file in every style and its basis file: each is written, and the styles HiGHS
// reads (raw and sparse) and the basis read back on a solver of the model as the values and the basis
// written (a basis file of no basis as no basis, with a warning).
void expect_solution_files_read_back(lp_test::env& env, const HighsModel& model, uint32_t seed,
                                     std::map<std::string, size_t>& read_back) {
    linhg::route_highs_log();
    Highs h;
    h.setOptionValue("time_limit", 5.0);
    if (h.passModel(model) == HighsStatus::kError) return;
    solve(h);
    const HighsSolution& solution = h.getSolution();
    for (int style = kSolutionStyleRaw; style <= kSolutionStyleSparse; ++style) {
        const std::string file = "sol" + std::to_string(seed) + "_" + std::to_string(style) + ".txt";
        SCOPED_TRACE("seed " + std::to_string(seed) + ", solution style " + std::to_string(style) + "\n" +
                     read_text(file));
        HighsStatus written = HighsStatus::kOk;
        const std::string log = env.lines([&] { written = h.writeSolution(file, style); });
        EXPECT_NE(written, HighsStatus::kError) << log;
        if (written == HighsStatus::kError || !solution.value_valid ||
            (style != kSolutionStyleRaw && style != kSolutionStyleSparse))
            continue;
        Highs back;
        back.setOptionValue("output_flag", false);
        back.passModel(model);
        HighsStatus read = HighsStatus::kOk;
        const std::string read_log = env.lines([&] { read = back.readSolution(file); });
        EXPECT_NE(read, HighsStatus::kError) << read_log;
        // The solution writers write a value to 1e-13 (as HiGHS's solution files do).
        for (size_t j = 0; j < solution.col_value.size(); ++j)
            EXPECT_NEAR(back.getSolution().col_value[j], solution.col_value[j],
                        1e-13 * std::max(1.0, std::fabs(solution.col_value[j])))
                << "column " << j << "\n" << read_log;
        ++read_back["solution"];
    }
    const std::string basis_file = "basis" + std::to_string(seed) + ".bas";
    ASSERT_EQ(h.writeBasis(basis_file), HighsStatus::kOk);
    Highs back;
    back.setOptionValue("output_flag", false);
    back.passModel(model);
    HighsStatus read = HighsStatus::kOk;
    const std::string log = env.lines([&] { read = back.readBasis(basis_file); });
    SCOPED_TRACE("seed " + std::to_string(seed) + ", basis file\n" + read_text(basis_file) + log);
    EXPECT_EQ(read, h.getBasis().valid ? HighsStatus::kOk : HighsStatus::kWarning);
    EXPECT_EQ(back.getBasis().valid, h.getBasis().valid);
    if (h.getBasis().valid) {
        EXPECT_EQ(back.getBasis().col_status, h.getBasis().col_status);
        EXPECT_EQ(back.getBasis().row_status, h.getBasis().row_status);
    }
    ++read_back["basis"];
}

// The seeds of the generator of name and value forms: 1 to 200, or the range TVX_WRITTEN_SEEDS gives.
std::pair<uint32_t, uint32_t> written_seeds() { return lp_test::seed_range("TVX_WRITTEN_SEEDS", 1, 200); }

// Every generated model is written by every writer and read back by every reader of the file's
// format (HiGHS's fixed-format reader too for a file in the fixed layout) as the model written,
// names as the readers read them, or its write is refused with an error line. A column whose
// name begins with "//" is left out where the readers still take an indented line that begins
// so for a comment.
TEST(lp_written_models, models_of_every_name_and_value_form_read_back_on_every_reader) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // Whether the readers read an indented "//y" as a name.
    const std::string probe = write_text(
        "probe.mps", "NAME p\nROWS\n N obj\nCOLUMNS\n    //y  obj  1\nBOUNDS\n UP BND //y 3\nENDATA\n");
    const bool slash_names = std::all_of(std::begin(c_roads), std::end(c_roads), [&](const road& r) {
        const road_read back = r.read(env, probe);
        return back.ok && back.model.lp_.num_col_ == 1;
    });
    const auto slash_first = [](const zt::lp::name_t& name) { return name.c_str()[0] == '/'; };
    std::map<std::string, size_t> written, refused, read_back, forms;
    const auto [first_seed, last_seed] = written_seeds();
    for (uint32_t seed = first_seed; seed <= last_seed && seed >= first_seed; ++seed) {
        const auto s = generated_edges(seed);
        if (!slash_names)
            for (zt::lp::column_info& c : s->get_col_infos())
                if (std::strncmp(c.get_name().c_str(), "//", 2) == 0) c.set_name(zt::lp::name_t("slash"));
        const std::optional<model_form> want = held_form(highs_model(*s));
        // Names made up for the unnamed columns and rows (the form is compared with each file's
        // names), and the ranged rows an MPS file cannot hold, which read back from one (a run's
        // input too) with the side the write names.
        const bool unnamed = has_unnamed(*s);
        const std::vector<std::pair<HighsInt, double>> inexact = mps_inexact_rows(highs_model(*s).lp_);
        forms["unnamed columns or rows"] += unnamed;
        forms["ranged rows an MPS file cannot hold"] += inexact.size();
        forms["names beginning with '/'"] += has_name(*s, slash_first);
        forms["number words as names"] += has_name(*s, [](const zt::lp::name_t& name) { return is_number_word(name.c_str()); });
        std::string mps_log;
        const bool highs_mps_writes = !highs_writes(env, *s, "probe_in.mps", mps_log).empty();
        for (const writer& w : c_writers) {
            // A run's input is HiGHS's MPS file of the model; a run per model of every fourth.
            if (is_engine(w) && (!highs_mps_writes || seed % 4 != 0)) continue;
            const bool mps_held = is(w, "mps") || is_engine(w);
            const std::string stem = "e" + std::to_string(seed) + "_" + std::to_string(&w - c_writers);
            std::string log;
            const std::string file = write(w, env, s, stem, log);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + w.name + " (" + file + ")\n" +
                         (want ? text_of(*want) : std::string("(two names read as one)\n")) + read_text(file) +
                         log);
            if (file.empty()) {
                EXPECT_TRUE(log.find("ERROR") != std::string::npos || log.find("was not written") != std::string::npos)
                    << "refused without an error line";
                ++refused[w.name];
                continue;
            }
            ++written[w.name];
            EXPECT_TRUE(want.has_value() || unnamed) << "written, though two of its names read back as one";
            // No name that begins as a comment stands at a line's first column.
            if (is(w, "mps")) {
                EXPECT_TRUE(names_stand_indented(read_text(file), {"//", "*a", "*r"}));
            }
            // Each ranged row the file cannot hold is named (a run's input writer names it), with the
            // side it reads back with.
            for (const auto& [i, l] : inexact) {
                const std::string row = highs_model(*s).lp_.row_names_[i];
                if (!is(w, "mps") || is_engine(w) || row.empty()) continue;
                const size_t line = log.find("the ranged row <" + row + "> (");
                const std::string said = line == std::string::npos ? "" : log.substr(line, log.find('\n', line) - line);
                EXPECT_NE(said.find(" as " + highsExactDoubleText(l) + " <= row"), std::string::npos)
                    << "row " << row << ": " << said;
            }
            std::vector<road> roads(std::begin(c_roads), std::end(c_roads));
            if (is(w, "mps") && lp_roads::in_fixed_layout(read_text(file)))
                roads.push_back({"HiGHS's fixed-format reader", read_by_highs_fixed});
            for (const road& r : roads) {
                SCOPED_TRACE(r.name);
                if (is(w, "ems") && r.read == read_by_system) continue; // the system's readers take no EMS file
                const road_read back = r.read(env, file);
                EXPECT_TRUE(back.ok) << back.log;
                if (!back.ok || (!want && !unnamed)) continue;
                const HighsModel held = mps_held ? as_mps_holds(highs_model(*s)) : highs_model(*s);
                const std::optional<model_form> expected = unnamed ? form_named_as(held, back.model) : held_form(held);
                const std::optional<model_form> got = held_form(back.model);
                EXPECT_TRUE(got && expected && *got == *expected)
                    << "read back: " << (got && expected ? difference(*got, *expected) : "(refused or names unpaired)")
                    << "\n" << back.log;
                ++read_back[w.name];
            }
        }
        if (want) expect_solution_files_read_back(env, highs_model(*s), seed, read_back);
    }
    std::string table = zt::ssb("solutions read back %zd, bases read back %zd\n",
                                static_cast<int64_t>(read_back["solution"]), static_cast<int64_t>(read_back["basis"]))
                            .c_str();
    // The floors the generator's own forms guarantee on any seed range (add_written_forms): a
    // number word for a seed of 3 mod 5 (unless the blanks of 5 mod 6 fall on it), a name beginning
    // with '/' for a seed of 2 mod 4 (where the readers read such names), blanks for a seed of 5
    // mod 6. How many models each writer holds, and how many solutions are valid, depends on the
    // draws: the table shows them, and every model is checked on its own above.
    std::map<std::string, size_t> floors;
    for (uint32_t seed = first_seed; seed <= last_seed && seed >= first_seed; ++seed) {
        floors["number words as names"] += seed % 5 == 3 && seed % 6 != 5;
        floors["names beginning with '/'"] += slash_names && seed % 4 == 2;
        floors["unnamed columns or rows"] += seed % 6 == 5;
    }
    for (const auto& [form, n] : forms) {
        EXPECT_GE(n, floors[form]) << form;
        table += zt::ssb("models of %s: %zd\n", form, static_cast<int64_t>(n)).c_str();
    }
    for (const writer& w : c_writers) {
        table += zt::ssb("%s: written %zd, refused %zd, read back %zd\n", w.name, static_cast<int64_t>(written[w.name]),
                         static_cast<int64_t>(refused[w.name]), static_cast<int64_t>(read_back[w.name]))
                     .c_str();
    }
    testing::Test::RecordProperty("writes", table);
}

// ---- Forms the writers wrote so that no reader read the file back as the model.

// A cost of 1e20 or more in magnitude is infinite in the model HiGHS holds (its column fixed at the
// bound the cost favours); each writer writes it as a number the readers take as infinite again,
// never as inf, which no reader takes as a cost.
TEST(lp_written_models, infinite_costs_are_written_as_numbers_that_read_back_as_infinite) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const double big_costs[] = {1e20, -1e21, 1e300, 1e19};
    for (const double big : big_costs) {
        // min big x + y, x + y >= 1, x in [0, 4], y in [0, 3].
        const auto s = lp_test::make_storage({{0, 4, var_type::floating}, {0, 3, var_type::floating}},
                                             {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 1}}, {big, 1});
        const std::optional<model_form> want = held_form(highs_model(*s));
        ASSERT_TRUE(want.has_value());
        EXPECT_EQ(std::isinf(std::get<3>(want->columns.at("x0"))), std::fabs(big) >= 1e20);
        const outcome optimum = solve(highs_model(*s));
        for (const writer& w : c_writers) {
            if (w.kind == writer_kind::highs_fixed || (is(w, "ems") && !once_each(w))) continue;
            std::string log;
            const std::string file = write(w, env, s, "big", log);
            SCOPED_TRACE(zt::ssb("cost %g, %s\n", big, w.name).c_str() + read_text(file) + log);
            ASSERT_FALSE(file.empty());
            // No cost is written as inf (an EMS file writes an infinite side so).
            const std::string text = read_text(file);
            const size_t costs = is(w, "ems") ? text.find("column_costs") : 0;
            EXPECT_EQ(text.substr(costs, text.find('\n', text.find('\n', costs) + 1) - costs).find("inf"),
                      std::string::npos);
            for (const road& r : c_roads) {
                if (is(w, "ems") && r.read == read_by_system) continue;
                SCOPED_TRACE(r.name);
                const road_read back = r.read(env, file);
                ASSERT_TRUE(back.ok) << back.log;
                EXPECT_TRUE(held_form(back.model) == want);
                const outcome got = solve(back.model);
                EXPECT_EQ(got.status, optimum.status);
                if (got.objective != optimum.objective) expect_same_outcome(got, optimum);
            }
        }
    }
}

// Rows whose type would write an infinite side (an L row without a finite right border, a G row
// without a left one, an E or L row of no finite border): every writer writes them in a form both
// peers read (the system's MPS writer wrote `+inf`, which cbc and glpsol refuse), each file reads
// back on every road as the model, and the peers answer its optimum.
TEST(lp_written_models, rows_of_an_infinite_side_are_written_in_a_form_the_peers_read) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // min x0 + 2 x1, x0 in [0, 1.5]: r0 (L) 2 <= x0 + x1, r1 (G) x1 <= 3, r2 (E) and r3 (L) free:
    // 2.5 at (1.5, 0.5).
    const struct {
        ineq_type type;
        double l, u;
    } rows[] = {{ineq_type::less_equal, 2, c_infinity},
                {ineq_type::greater_equal, -c_infinity, 3},
                {ineq_type::equality, -c_infinity, c_infinity},
                {ineq_type::less_equal, -c_infinity, c_infinity}};
    const auto s = lp_test::make_storage({{0, 1.5, var_type::floating}, {0, c_infinity, var_type::floating}},
                                         {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                         {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}}, {1, 2});
    for (size_t i = 0; i < std::size(rows); ++i) {
        s->get_row_infos()[i].set_ineq_type(rows[i].type);
        s->get_row_infos()[i].set_left_border(rows[i].l);
        s->get_row_infos()[i].set_right_border(rows[i].u);
    }
    const std::optional<model_form> want = held_form(highs_model(*s));
    ASSERT_TRUE(want.has_value());
    for (const writer& w : c_writers) {
        std::string log;
        const std::string file = write(w, env, s, "sides", log);
        const std::string text = read_text(file);
        SCOPED_TRACE(std::string(w.name) + "\n" + text + log);
        ASSERT_FALSE(file.empty());
        if (!is(w, "ems")) {
            EXPECT_EQ(text.find("inf"), std::string::npos);
        }
        for (const road& r : c_roads) {
            if (is(w, "ems") && r.read == read_by_system) continue;
            const road_read back = r.read(env, file);
            ASSERT_TRUE(back.ok) << r.name << back.log;
            const std::optional<model_form> got = held_form(back.model);
            EXPECT_TRUE(got && *got == *want) << r.name << ": " << (got ? difference(*got, *want) : "");
            EXPECT_NEAR(solve(back.model).objective, 2.5, 1e-9) << r.name;
        }
        if (is(w, "ems")) continue;
        const bool fixed = w.kind == writer_kind::highs_fixed;
        const peer_reading peers[] = {
            on_path("glpsol") ? glpsol_reads_as(is(w, "lp") ? "--lp" : fixed ? "--mps" : "--freemps", file)
                              : peer_reading{peer_verdict::no_answer, {}, "not installed"},
            on_path("cbc") ? cbc_reads(file, is(w, "lp")) : peer_reading{peer_verdict::no_answer, {}, "not installed"}};
        for (const peer_reading& p : peers) {
            if (p.output == "not installed") continue;
            ASSERT_EQ(p.verdict, peer_verdict::answered) << p.output;
            EXPECT_NEAR(p.answer.objective, 2.5, 1e-9) << p.output;
        }
    }
}

// Names alike but for blanks at an end read back as one name (the readers drop them): every
// writer refuses such a model with a line naming both; names apart when read are written.
TEST(lp_written_models, names_alike_but_for_blanks_at_an_end_refuse_the_write) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        std::vector<const char*> columns, rows;
        bool refused;
    } cases[] = {
        {{"x", "x "}, {"c1", "c2"}, true},
        {{" a", "a"}, {"c1", "c2"}, true},
        {{"x", "y"}, {"c1", "c1 "}, true},
        {{"x", "y"}, {" c", "c\t"}, true},
        {{"x", "y "}, {"c1", "c2"}, false},
        {{" a", "b"}, {"c1", " c2"}, false},
    };
    for (const auto& c : cases) {
        // min x + y, x + y >= 1, x - y <= 2.
        const auto s = named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 3, var_type::floating}},
                                                   {{1, c_infinity}, {-c_infinity, 2}},
                                                   {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, -1}}, {1, 1}),
                             c.columns, c.rows);
        const std::optional<model_form> want = held_form(highs_model(*s));
        for (const writer& w : c_writers) {
            if (!once_each(w)) continue;
            std::string log;
            const std::string file = write(w, env, s, "alike", log);
            SCOPED_TRACE(zt::ssb("columns <%s> <%s>, rows <%s> <%s>, %s\n", c.columns[0], c.columns[1], c.rows[0],
                                 c.rows[1], w.name)
                             .c_str() +
                         read_text(file) + log);
            if (c.refused) {
                EXPECT_TRUE(file.empty());
                // HiGHS's writers name both; the system's refuse a name with a blank first.
                if (w.kind != writer_kind::system) {
                    EXPECT_NE(log.find("read back as one, since a reader takes a name without the blanks at its ends"),
                              std::string::npos);
                }
                continue;
            }
            // A name with a blank is refused by the LP writers and the system's MPS writer only.
            if (is(w, "lp") || w.kind == writer_kind::system) {
                EXPECT_TRUE(file.empty());
                continue;
            }
            ASSERT_FALSE(file.empty());
            for (const road& r : c_roads) {
                if (is(w, "ems") && r.read == read_by_system) continue;
                const road_read back = r.read(env, file);
                EXPECT_TRUE(back.ok && held_form(back.model) == want) << r.name << back.log;
            }
        }
    }
}

// The columns "//y" and "*a" and the rows "//r" and "*r": every MPS writer writes each name in
// indented lines only, where it is a name and no comment; the LP writers refuse "*a" (an operator).
TEST(lp_written_models, names_beginning_as_comments_stand_indented_in_every_mps_file) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const auto s = named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 3, var_type::floating}},
                                               {{1, c_infinity}, {-c_infinity, 2}},
                                               {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, -1}}, {1, -1}),
                         {"//y", "*a"}, {"//r", "*r"});
    size_t mps_files = 0;
    for (const writer& w : c_writers) {
        if (!once_each(w) || is(w, "ems")) continue;
        std::string log;
        const std::string file = write(w, env, s, "comment", log);
        SCOPED_TRACE(std::string(w.name) + "\n" + read_text(file) + log);
        if (is(w, "lp")) {
            EXPECT_TRUE(file.empty());
            continue;
        }
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(names_stand_indented(read_text(file), {"//y", "*a", "//r", "*r"}));
        ++mps_files;
        for (const peer& p : c_peers) {
            if (!on_path(p.program)) continue;
            // min //y - *a, //y + *a >= 1, //y - *a <= 2, //y in [0, 4], *a in [0, 3]: -3.
            const peer_reading r = p.read(file, false);
            EXPECT_TRUE(r.verdict == peer_verdict::answered && same_outcome(r.answer, solve(highs_model(*s))))
                << p.name << "\n" << r.output;
        }
    }
    EXPECT_EQ(mps_files, 3u);
}

// HiGHS's MPS writer names each integer marker within the fixed layout's 8 characters, however
// many: a MIP of 10 001 integer blocks between continuous columns, in the fixed layout, reads back
// on every reader, HiGHS's fixed-format reader and glpsol --mps among them.
TEST(lp_written_models, many_integer_blocks_keep_the_fixed_layout) {
    app_test::scratch_dir dir;
    lp_test::env env;
    std::vector<lp_test::col_def> columns;
    std::vector<lp_test::cell_def> cells;
    std::vector<double> costs;
    const size_t blocks = 10001;
    for (size_t j = 0; j < 2 * blocks; ++j) {
        columns.push_back({0, 3, j % 2 == 0 ? var_type::integer : var_type::floating});
        cells.push_back({0, j, 1});
        costs.push_back(j % 2 == 0 ? 1 : 0.5);
    }
    // min the sum of the integer columns + 0.5 the sum of the continuous ones, their sum >= 7.5:
    // 3.75.
    const auto s = lp_test::make_storage(columns, {{7.5, c_infinity}}, cells, costs);
    const std::optional<model_form> want = held_form(highs_model(*s));
    std::string log;
    const std::string file = highs_writes(env, *s, "blocks.mps", log, true);
    ASSERT_FALSE(file.empty()) << log;
    const std::string text = read_text(file);
    ASSERT_TRUE(lp_roads::in_fixed_layout(text)) << log;
    EXPECT_EQ(lp_test::count_of(text, "'MARKER'"), 2 * blocks);
    for (size_t b = text.find("'MARKER'"); b != std::string::npos; b = text.find("'MARKER'", b + 1))
        ASSERT_EQ(b - text.rfind('\n', b), 15u) << text.substr(text.rfind('\n', b) + 1, 60);
    std::vector<road> roads(std::begin(c_roads), std::end(c_roads));
    roads.push_back({"HiGHS's fixed-format reader", read_by_highs_fixed});
    for (const road& r : roads) {
        const road_read back = r.read(env, file);
        EXPECT_TRUE(back.ok && held_form(back.model) == want) << r.name << back.log.substr(0, 2000);
    }
    if (on_path("glpsol")) {
        const peer_reading r = glpsol_reads_as("--mps", file);
        EXPECT_TRUE(r.verdict == peer_verdict::answered && r.answer.status == HighsModelStatus::kOptimal &&
                    std::fabs(r.answer.objective - 3.75) < 1e-9)
            << r.output;
    }
}

// With the fixed layout asked, a name longer than its 8 characters (a column's, a row's or the
// objective's) makes HiGHS's file free format with a warning, the names as given; a name holding a
// blank beside a longer one, which neither layout holds, refuses the model naming both.
TEST(lp_written_models, long_names_make_a_fixed_layout_file_free_format_with_their_names) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* column;
        const char* row;
        const char* objective;
        const char* expected; // the warning or the error
    } cases[] = {
        {"column_10", "row4five", "", "Maximum name length is 9 so using free format rather than fixed format"},
        {"x", "rowname_9", "", "Maximum name length is 9 so using free format rather than fixed format"},
        {"x", "c1", "objective", "Maximum name length is 9 so using free format rather than fixed format"},
        {"a b", "rowname_9", "",
         "the column name <a b> holds a blank, which only the fixed format's names of at most 8 characters hold, "
         "and the row name <rowname_9> is longer"},
        {"x", "c1", "", nullptr},  // within the fields: the fixed layout
    };
    for (const auto& c : cases) {
        const auto s = named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 3, var_type::integer}},
                                                   {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 1}}, {1, 2}),
                             {c.column, "y"}, {c.row});
        s->set_objective_name(c.objective);
        linhg::route_highs_log();
        Highs h;
        h.setOptionValue("mps_parser_type_free", false);
        h.passModel(highs_model(*s));
        HighsStatus status = HighsStatus::kOk;
        const std::string log = env.lines([&] { status = h.writeModel("long.mps"); });
        SCOPED_TRACE(std::string(c.column) + ", " + c.row + "\n" + log);
        if (c.expected != nullptr) {
            EXPECT_NE(log.find(c.expected), std::string::npos);
        }
        if (c.expected != nullptr && std::strstr(c.expected, "holds a blank") != nullptr) {
            EXPECT_EQ(status, HighsStatus::kError);
            continue;
        }
        EXPECT_EQ(status, c.expected != nullptr ? HighsStatus::kWarning : HighsStatus::kOk);
        const std::string text = read_text("long.mps");
        EXPECT_EQ(lp_roads::in_fixed_layout(text), c.expected == nullptr) << text;
        EXPECT_NE(text.find(std::string(" ") + c.row), std::string::npos) << text;
        for (const road& r : c_roads) {
            const road_read back = r.read(env, "long.mps");
            ASSERT_TRUE(back.ok) << r.name << back.log;
            EXPECT_TRUE(held_form(back.model) == held_form(h.getModel())) << r.name;
            EXPECT_EQ(back.model.lp_.col_names_[0], c.column);
        }
    }
}

// Forms the generator found: a ranged row whose side computed from the rounded range is another
// double (MPS), a ranged row's LP labels beyond 122 bytes or another row's name, and a binary
// column fixed at 0 or 1 (the storage makes an integer column so bounded binary); each writer
// writes the model so that it reads back on both roads, or refuses it naming the row.
TEST(lp_written_models, ranged_rows_and_fixed_binaries_read_back_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string long_name(121, 'r');
    const struct {
        const char* form;
        double l, u;
        const char* column_type; // "i" an integer column fixed at 1
        std::vector<const char*> rows;
        bool lp; // the LP writers write it
    } cases[] = {
        {"0.1 <= x <= 1.6", 0.1, 1.6, "", {"c", "d"}, true},
        {"-10 <= x <= 0.1", -10, 0.1, "", {"c", "d"}, true},
        {"-0.1 <= x <= 1.6", -0.1, 1.6, "", {"c", "d"}, true},
        {"0.30000000000000004 <= x <= 1.5", 0.30000000000000004, 1.5, "", {"c", "d"}, true},
        {"an integer column fixed at 1", 1, 3, "i", {"c", "d"}, true},
        {"a ranged row of a 121-byte name", 1, 3, "", {long_name.c_str(), "d"}, false},
        {"a ranged row whose second label is another row's", 1, 3, "", {"c", "c_r"}, false},
        {"a ranged row whose HiGHS label is another row's", 1, 3, "", {"c", "cup"}, false},
    };
    for (const auto& c : cases) {
        // min x + y over the ranged row c and d: y >= 0.
        const auto s = named(lp_test::make_storage({{0, 4, var_type::floating},
                                                    {1, 1, *c.column_type == 'i' ? var_type::integer : var_type::floating}},
                                                   {{c.l, c.u}, {0, c_infinity}}, {{0, 0, 1}, {1, 1, 1}}, {1, 1}),
                             {"x", "y"}, c.rows);
        s->validate_data();
        const std::optional<model_form> want = held_form(highs_model(*s));
        ASSERT_TRUE(want.has_value());
        for (const writer& w : c_writers) {
            if (!once_each(w) || is(w, "ems")) continue;
            std::string log;
            const std::string file = write(w, env, s, "ranged", log);
            SCOPED_TRACE(std::string(c.form) + ", " + w.name + "\n" + read_text(file) + log);
            // The system's LP writer writes <c> and <c_r>, HiGHS's <clo> and <cup>: each refuses
            // the names its own labels meet.
            const bool own_label = std::string(c.rows[1]) == (w.kind == writer_kind::system ? "c_r" : "cup");
            if (is(w, "lp") && !c.lp && (own_label || c.rows[0] == long_name)) {
                EXPECT_TRUE(file.empty());
                EXPECT_NE(log.find("is written as the two rows"), std::string::npos);
                continue;
            }
            ASSERT_FALSE(file.empty());
            for (const road& r : c_roads) {
                const road_read back = r.read(env, file);
                ASSERT_TRUE(back.ok) << r.name << back.log;
                const std::optional<model_form> got = held_form(back.model);
                EXPECT_TRUE(got && *got == *want) << r.name << ": " << (got ? difference(*got, *want) : "");
            }
        }
    }
}

// Numbers in the shortest text that reads back exactly, whichever writer writes them.
TEST(lp_written_models, numbers_are_written_in_their_shortest_exact_text) {
    const struct {
        double value;
        const char* text;
    } texts[] = {{10, "10"},       {300, "300"},         {1500, "1500"},          {0.1, "0.1"},
                 {1e20, "1e+20"},  {100000, "1e+05"},    {123456, "123456"},      {1e16, "1e+16"},
                 {-2.5, "-2.5"},   {1e-300, "1e-300"},   {2147483648, "2147483648"}, {0.30000000000000004, "0.30000000000000004"},
                 {0, "0"},         {-0.0, "-0"},         {1.5e-7, "1.5e-07"},     {12345678901234567e3, "1.2345678901234567e+19"}};
    for (const auto& t : texts) {
        EXPECT_EQ(highsExactDoubleText(t.value), t.text) << t.value;
        EXPECT_EQ(std::strtod(highsExactDoubleText(t.value).c_str(), nullptr), t.value);
    }
    // Every kind of double against brute force: the text reads back, with the fewest significant
    // digits of any decimal that does (a whole number of fewer than 18 digits in full where that
    // is no longer), and is the text of the search it replaced (the fewest digits' "%g", a whole
    // number's digits where no longer) wherever that search found the fewest digits.
    size_t fewer_than_searched = 0;
    for (const double v : number_oracle::sample_doubles(5000)) {
        const std::string text = highsExactDoubleText(v);
        SCOPED_TRACE(text);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), v);
        const bool whole = text.find_first_of(".e") == std::string::npos && v != 0.0;
        const int fewest = number_oracle::fewest_digits(v);
        if (whole) {
            EXPECT_EQ(text, std::to_string(static_cast<long long>(v)));
        } else {
            EXPECT_EQ(number_oracle::digits_of(text), fewest);
        }
        std::string searched = number_oracle::searched_text(v, 1);
        const size_t e = searched.find('e');
        if (e != std::string::npos) {
            const int exponent = std::atoi(searched.c_str() + e + 1);
            if (exponent >= number_oracle::digits_of(searched) && exponent < 17) {
                const std::string digits = zt::ssb("%.*g", exponent + 1, v).c_str();
                if (digits.size() <= searched.size()) searched = digits;
            }
        }
        if (number_oracle::digits_of(number_oracle::searched_text(v, 1)) == fewest) {
            EXPECT_EQ(text, searched);
        } else {
            ++fewer_than_searched;
        }
    }
    testing::Test::RecordProperty("fewer digits than the search found", std::to_string(fewer_than_searched));
    // Each writer's file of min 10 x + 300 y + 1500 z, x + y + z >= 0.1, z <= 1e19.
    app_test::scratch_dir dir;
    lp_test::env env;
    const auto s = lp_test::make_storage(
        {{0, 4, var_type::floating}, {0, 300, var_type::floating}, {0, 1e19, var_type::floating}},
        {{0.1, c_infinity}}, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}}, {10, 300, 1500});
    for (const writer& w : c_writers) {
        if (!once_each(w)) continue;
        std::string log;
        const std::string file = write(w, env, s, "numbers", log);
        const std::string text = read_text(file);
        SCOPED_TRACE(std::string(w.name) + "\n" + text);
        ASSERT_FALSE(file.empty()) << log;
        // The file's words, a sign before a number aside.
        std::set<std::string> words;
        for (size_t b = text.find_first_not_of(" \n"); b != std::string::npos; b = text.find_first_not_of(" \n", b)) {
            const size_t e = std::min(text.find_first_of(" \n", b), text.size());
            words.insert(text.substr(text[b] == '+' ? b + 1 : b, e - b - (text[b] == '+')));
            b = e;
        }
        for (const char* number : {"10", "300", "1500", "0.1", "1e+19"}) EXPECT_EQ(words.count(number), 1u) << number;
        EXPECT_EQ(text.find("e+0"), std::string::npos);
    }
}

// ---- Models every writer writes: unnamed columns and rows, number words and '/' first in names,
// ranged rows the MPS form cannot hold.

// HiGHS's writeModel of the storage's model at `path` (in the fixed layout with `fixed`): its status,
// its lines in `log`.
HighsStatus highs_write_status(lp_test::env& env, const zt::lp::lp_storage& s, const std::string& path,
                               std::string& log, bool fixed = false) {
    linhg::route_highs_log();
    Highs h;
    h.setOptionValue("mps_parser_type_free", !fixed);
    h.passModel(highs_model(s));
    HighsStatus status = HighsStatus::kOk;
    log = env.lines([&] { status = h.writeModel(path); });
    return status;
}

// A model that names some columns or rows and leaves others unnamed (three columns, one named x),
// or names none: every writer writes it under names made up for the unnamed ones, none the name of
// another (a name given that a writer would make up stays the given column's), so that the file
// reads back on every reader with its columns, the names given as given; HiGHS's writers return
// kWarning where some names are given, kOk where none is.
TEST(lp_written_models, partly_named_models_are_written_under_names_made_up_for_the_others) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        std::vector<const char*> columns, rows;
    } cases[] = {
        {{"", "x", ""}, {"c1", ""}},
        // The names the writers would make up (c1, r1 in MPS; x2, con2 in LP) given to others.
        {{"c1", "", "x2"}, {"r1", "", "con2"}},
        {{"", "", ""}, {"", "", ""}},
        {{"x", "y", "z"}, {"", "", "r"}},
    };
    for (const auto& c : cases) {
        // min x0 + 2 x1 + 3 x2, x0 + x1 >= 1, 1 <= x1 + x2 <= 5, x0 - x2 <= 2, each in [0, 4]: 1.
        auto s = named(lp_test::make_storage({{0, 4, var_type::floating}, {0, 4, var_type::floating}, {0, 4, var_type::floating}},
                                             {{1, c_infinity}, {1, 5}, {-c_infinity, 2}},
                                             {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 2, -1}}, {1, 2, 3}),
                       c.columns, c.rows);
        const HighsModel original = highs_model(*s);
        const bool some_given = std::any_of(c.columns.begin(), c.columns.end(), [](const char* n) { return *n != 0; }) ||
                                std::any_of(c.rows.begin(), c.rows.end(), [](const char* n) { return *n != 0; });
        for (const writer& w : c_writers) {
            if (!once_each(w)) continue;
            std::string log;
            const std::string file = write(w, env, s, "named", log);
            SCOPED_TRACE(zt::ssb("columns <%s> <%s> <%s>, %s\n", c.columns[0], c.columns[1], c.columns[2], w.name).c_str() +
                         read_text(file) + log);
            ASSERT_FALSE(file.empty());
            if (w.kind == writer_kind::system) {
                EXPECT_NE(log.find("have no name; each is written to <"), std::string::npos);
            } else {
                std::string status_log;
                const HighsStatus status =
                    highs_write_status(env, *s, "status." + std::string(w.extension), status_log,
                                       w.kind == writer_kind::highs_fixed);
                EXPECT_EQ(status, some_given ? HighsStatus::kWarning : HighsStatus::kOk) << status_log;
            }
            for (const road& r : c_roads) {
                if (is(w, "ems") && r.read == read_by_system) continue;
                const road_read back = r.read(env, file);
                ASSERT_TRUE(back.ok) << r.name << back.log;
                ASSERT_EQ(back.model.lp_.num_col_, 3) << r.name;
                for (const char* name : c.columns)
                    if (*name != 0) {
                        EXPECT_NE(std::find(back.model.lp_.col_names_.begin(), back.model.lp_.col_names_.end(), name),
                                  back.model.lp_.col_names_.end())
                            << r.name << ": " << name;
                    }
                const std::optional<model_form> want = form_named_as(original, back.model);
                const std::optional<model_form> got = held_form(back.model);
                EXPECT_TRUE(want && got && *want == *got) << r.name << ": " << (want && got ? difference(*got, *want) : "");
                expect_same_outcome(solve(back.model), solve(original));
            }
        }
    }
}

// A column named inf, Infinity, INF or infinity with a coefficient of 1 or -1: a sign or nothing
// before the word reads as a number on the readers ("- inf <= -1" a side against no term), so
// every LP writer writes the 1 ("-1 inf", HiGHS's "+1 inf"); the file reads back on both roads and
// on the peers as the model, the word alone in a row, first and later in a sum and in the
// objective.
TEST(lp_written_models, number_word_columns_are_written_with_their_coefficient_of_one) {
    app_test::scratch_dir dir;
    lp_test::env env;
    size_t files = 0;
    for (const char* word : {"inf", "Infinity", "INF", "infinity"}) {
        // min -w + x, -w <= -1 (the word alone), w + x <= 4, x - w >= -3: -3.
        const auto s = named(lp_test::make_storage({{0, c_infinity, var_type::floating}, {0, c_infinity, var_type::floating}},
                                                   {{-c_infinity, -1}, {-c_infinity, 4}, {-3, c_infinity}},
                                                   {{0, 0, -1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 0, -1}}, {-1, 1}),
                             {word, "x"}, {"alone", "first", "later"});
        const HighsModel original = highs_model(*s);
        const outcome optimum = solve(original);
        ASSERT_EQ(optimum.status, HighsModelStatus::kOptimal);
        for (const writer& w : c_writers) {
            if (!once_each(w) || !is(w, "lp")) continue;
            std::string log;
            const std::string file = write(w, env, s, "word", log);
            const std::string text = read_text(file);
            SCOPED_TRACE(std::string(word) + ", " + w.name + "\n" + text + log);
            ASSERT_FALSE(file.empty());
            for (const char* before : {"- ", "+ ", ": "})
                EXPECT_EQ(text.find(before + std::string(word) + " "), std::string::npos) << before;
            for (const road& r : c_roads) {
                const road_read back = r.read(env, file);
                ASSERT_TRUE(back.ok) << r.name << back.log;
                EXPECT_TRUE(held_form(back.model) == held_form(original)) << r.name;
            }
            for (const peer& p : c_peers) {
                if (!on_path(p.program)) continue;
                const peer_reading got = p.read(file, true);
                EXPECT_TRUE(got.verdict == peer_verdict::answered && same_outcome(got.answer, optimum))
                    << p.name << "\n" << got.output;
            }
            ++files;
        }
    }
    EXPECT_EQ(files, 8u);
}

// Names beginning with '/' (a column /x, a column //y, a row /c1), which the LP format allows
// (glpsol writes them with --wlp and reads them back): every writer writes them, glpsol reads
// the LP files as the model, and both roads read every file back.
TEST(lp_written_models, names_beginning_with_a_slash_are_written_by_every_writer) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // min /x + //y, /x + //y >= 1, /x - //y <= 0.5, /x in [0, 4]: 1.
    const auto s = named(lp_test::make_storage({{0, 4, var_type::floating}, {0, c_infinity, var_type::floating}},
                                               {{1, c_infinity}, {-c_infinity, 0.5}},
                                               {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, -1}}, {1, 1}),
                         {"/x", "//y"}, {"/c1", "c2"});
    const HighsModel original = highs_model(*s);
    const outcome optimum = solve(original);
    size_t lp_files = 0;
    for (const writer& w : c_writers) {
        if (!once_each(w)) continue;
        std::string log;
        const std::string file = write(w, env, s, "slash", log);
        SCOPED_TRACE(std::string(w.name) + "\n" + read_text(file) + log);
        ASSERT_FALSE(file.empty());
        if (is(w, "lp")) {
            ++lp_files;
            if (on_path("glpsol")) {
                const peer_reading got = glpsol_reads_as("--lp", file);
                EXPECT_TRUE(got.verdict == peer_verdict::answered && same_outcome(got.answer, optimum)) << got.output;
            }
        }
        for (const road& r : c_roads) {
            if (is(w, "ems") && r.read == read_by_system) continue;
            const road_read back = r.read(env, file);
            ASSERT_TRUE(back.ok) << r.name << back.log;
            EXPECT_TRUE(held_form(back.model) == held_form(original)) << r.name;
        }
    }
    EXPECT_EQ(lp_files, 2u);
}

// A ranged row whose sides no RHS and RANGES pair gives exactly (-2 <= x + y <= 0.3: from 0.3 and
// 2.3 a reader computes -1.9999999999999998), and 300 rows of random sides of 3 digits, which the
// MPS form often cannot hold: every MPS writer writes the file with a warning naming each such row
// (the first 10, and the count), its sides and the side as it reads back, and HiGHS's writers
// return kWarning; both roads read back the sides as said, and every other row exactly. The LP
// writers hold every side (kOk, no warning).
TEST(lp_written_models, ranged_rows_the_mps_form_cannot_hold_are_written_with_the_side_they_read_back_with) {
    app_test::scratch_dir dir;
    lp_test::env env;
    std::mt19937 rng(300);
    std::vector<lp_test::row_def> many;
    std::vector<lp_test::cell_def> many_cells;
    for (size_t i = 0; i < 300; ++i) {
        const int l = static_cast<int>(rng() % 1999) - 999, u = l + 1 + static_cast<int>(rng() % 999);
        many.push_back({l / 100.0, u / 100.0});
        many_cells.push_back({i, 0, 1});
        many_cells.push_back({i, 1, 1});
    }
    const struct {
        const char* form;
        std::vector<lp_test::row_def> rows;
        std::vector<lp_test::cell_def> cells;
        bool equality; // the storage's rows of the equality type (an E row with a range, as read)
    } cases[] = {
        {"-2 <= x + y <= 0.3", {{-2, 0.3}}, {{0, 0, 1}, {0, 1, 1}}, false},
        {"-2 <= x + y <= 0.3, an equality row with a range", {{-2, 0.3}}, {{0, 0, 1}, {0, 1, 1}}, true},
        {"300 rows of sides of 3 digits", many, many_cells, false},
    };
    for (const auto& c : cases) {
        // min x - y over the rows, x and y in [-20, 20].
        const auto s = lp_test::make_storage({{-20, 20, var_type::floating}, {-20, 20, var_type::floating}}, c.rows,
                                             c.cells, {1, -1});
        s->validate_data();
        if (c.equality)
            for (zt::lp::row_info& r : s->get_row_infos()) r.set_ineq_type(zt::lp::ineq_type::equality);
        const HighsModel original = highs_model(*s);
        const auto inexact = mps_inexact_rows(original.lp_);
        ASSERT_FALSE(inexact.empty());
        testing::Test::RecordProperty(c.form, std::to_string(inexact.size()) + " rows the MPS form cannot hold");
        for (const writer& w : c_writers) {
            if (!once_each(w) || is(w, "ems")) continue;
            std::string log;
            const std::string file = write(w, env, s, "ranged", log);
            SCOPED_TRACE(std::string(c.form) + ", " + w.name + "\n" + log.substr(0, 3000));
            ASSERT_FALSE(file.empty());
            const bool mps = is(w, "mps");
            if (w.kind != writer_kind::system) {
                std::string status_log;
                EXPECT_EQ(highs_write_status(env, *s, "status." + std::string(w.extension), status_log,
                                             w.kind == writer_kind::highs_fixed),
                          mps ? HighsStatus::kWarning : HighsStatus::kOk);
            }
            EXPECT_EQ(lp_test::count_of(log, "since no RHS and RANGES pair gives both its sides"),
                      mps ? std::min<size_t>(inexact.size(), 10) : 0u);
            for (size_t k = 0; mps && k < std::min<size_t>(inexact.size(), 10); ++k) {
                const auto [i, read_lower] = inexact[k];
                const std::string said = (w.kind == writer_kind::system ? "MPS writer: the ranged row <"
                                                                        : "Writing MPS file \"" + file + "\": the ranged row <") +
                                         original.lp_.row_names_[i] + "> (" +
                                         highsExactDoubleText(original.lp_.row_lower_[i]) + " <= row <= " +
                                         highsExactDoubleText(original.lp_.row_upper_[i]) + ") reads back " +
                                         (w.kind == writer_kind::system ? "from <" + file + "> " : "") + "as " +
                                         highsExactDoubleText(read_lower) + " <= row <= " +
                                         highsExactDoubleText(original.lp_.row_upper_[i]) +
                                         ", since no RHS and RANGES pair gives both its sides; the LP format holds it "
                                         "(write the model to a .lp file)";
                EXPECT_NE(log.find(said), std::string::npos) << said;
            }
            if (inexact.size() > 10 && mps) {
                EXPECT_NE(log.find(std::to_string(inexact.size()) + " ranged rows in all read back"), std::string::npos);
            } else {
                EXPECT_EQ(log.find("ranged rows in all read back"), std::string::npos);
            }
            for (const road& r : c_roads) {
                const road_read back = r.read(env, file);
                ASSERT_TRUE(back.ok) << r.name << back.log;
                EXPECT_TRUE(held_form(back.model) == held_form(mps ? as_mps_holds(original) : original)) << r.name;
            }
        }
    }
}

// A basis file of no basis (a MIP's, as writeBasis writes it) reads as such: a warning and the
// solver's basis as it was; an LP's basis file reads back as its basis.
TEST(lp_written_models, a_basis_file_of_no_basis_reads_back_as_no_basis) {
    app_test::scratch_dir dir;
    linhg::route_highs_log();
    // min -x - y, x + 2 y <= 4, x <= 3 (y integer in the MIP).
    const auto model_of = [](bool mip) {
        return highs_model(*lp_test::make_storage({{0, 3, var_type::floating}, {0, 10, mip ? var_type::integer : var_type::floating}},
                                                  {{-c_infinity, 4}}, {{0, 0, 1}, {0, 1, 2}}, {-1, -1}));
    };
    Highs mip, lp;
    mip.passModel(model_of(true));
    lp.passModel(model_of(false));
    solve(mip);
    solve(lp);
    ASSERT_EQ(mip.writeBasis("mip.bas"), HighsStatus::kOk);
    ASSERT_EQ(lp.writeBasis("lp.bas"), HighsStatus::kOk);
    EXPECT_NE(read_text("mip.bas").find("None"), std::string::npos);
    const HighsBasis lp_basis = lp.getBasis();
    ASSERT_TRUE(lp_basis.valid);
    // The MIP's file, read by a solver without a basis, one with the LP's, and the MIP's own.
    Highs fresh;
    fresh.setOptionValue("output_flag", false);
    fresh.passModel(model_of(true));
    EXPECT_EQ(fresh.readBasis("mip.bas"), HighsStatus::kWarning);
    EXPECT_FALSE(fresh.getBasis().valid);
    EXPECT_EQ(lp.readBasis("mip.bas"), HighsStatus::kWarning);
    EXPECT_TRUE(lp.getBasis().valid);
    EXPECT_EQ(lp.getBasis().col_status, lp_basis.col_status);
    EXPECT_EQ(mip.readBasis("mip.bas"), HighsStatus::kWarning);
    // The LP's file reads back as its basis, on a solver of the model without one.
    Highs other;
    other.setOptionValue("output_flag", false);
    other.passModel(model_of(false));
    EXPECT_EQ(other.readBasis("lp.bas"), HighsStatus::kOk);
    EXPECT_TRUE(other.getBasis().valid);
    EXPECT_EQ(other.getBasis().col_status, lp_basis.col_status);
    EXPECT_EQ(other.getBasis().row_status, lp_basis.row_status);
}

} // namespace
