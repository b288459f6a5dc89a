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
#include "tests/app/subprocess.h"
#include "tests/lp/lp_roads.h"
#include "tests/lp/model_roads.h"

namespace {

using namespace reader_test;
using namespace model_roads;
using zt::lp::c_infinity;
using zt::lp::var_type;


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

} // namespace
