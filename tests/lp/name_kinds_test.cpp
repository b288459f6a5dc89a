// Names of every kind a model holds, written by every model writer and read back on every reader
// of the file's format: the file reads back as the model written, names and all, or the write is
// refused with a line naming the name and what the format cannot hold in it. A reader may refuse
// a written file only where the docs say its road does not read the form: the system's MPS reader
// takes no names with blanks (HiGHS's writer writes them in the fixed format), naming HiGHS's
// reader.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/base_factory.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/readers/other_parsers.h"
#include "core/text_forms.h"
#include "model/lp_records.h"
#include "tests/lp/model_roads.h"

namespace {

using namespace model_roads;
using zt::lp::c_infinity;
using zt::lp::var_type;

struct name_kind {
    const char* kind;
    std::string name;
};

std::string repeated(const char* letter, size_t count) {
    std::string out;
    for (size_t k = 0; k < count; ++k) out += letter;
    return out;
}

const std::vector<name_kind> c_kinds = {
    {"ASCII", "xa"},
    {"two-byte letters", "x\xC3\xA9\xC3\xBC"},
    {"Latin-1 bytes", "x\xFC"},
    {"a blank", "a b"},
    {"a tab", "x\ty"},
    {"a section's words", "# Rows 2"},
    {"an MPS section word", "RHS"},
    {"an LP section word", "st"},
    {"121 bytes", std::string(120, 'n') + "1"},
    {"122 bytes", std::string(121, 'n') + "2"},
    {"61 two-byte letters (122 bytes)", repeated("\xC3\xA9", 61)},
    {"121 bytes before a two-byte letter", "a" + repeated("\xC3\xA9", 60)},
    {"a line end", "a\nb"},
};

// max 2 x + 3 y, r: x + y <= 4, x and y in [0, 3]: 11 at (1, 3). Its columns are named `name`
// and `other`, its row `row`.
std::shared_ptr<zt::lp::lp_storage> model(const std::string& name, const std::string& other,
                                          const std::string& row) {
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("m");
    s->set_maximization(true);
    s->get_col_infos().emplace_back(zt::lp::name_t(name), 0.0, 3.0, zt::lp::c_unknown_var_block, var_type::floating);
    s->get_col_infos().emplace_back(zt::lp::name_t(other), 0.0, 3.0, zt::lp::c_unknown_var_block, var_type::floating);
    s->get_row_infos().emplace_back(zt::lp::name_t(row), zt::lp::ineq_type::less_equal, -c_infinity, 4.0);
    s->add_cell(0, 0, 1.0);
    s->add_cell(0, 1, 1.0);
    s->add_objective_item(0, 2.0);
    s->add_objective_item(1, 3.0);
    return s;
}

enum class writer_kind { system_lp, system_mps, system_ztlp, highs, engine_system_road, engine_highs_road };

const struct writer {
    const char* name;
    const char* extension;
    writer_kind kind;
} c_writers[] = {
    {"system's LP writer", "lp", writer_kind::system_lp},
    {"system's MPS writer", "mps", writer_kind::system_mps},
    {"system's ZTLP writer", "ztlp", writer_kind::system_ztlp},
    {"HiGHS's LP writer (writeModel)", "lp", writer_kind::highs},
    {"HiGHS's MPS writer (writeModel)", "mps", writer_kind::highs},
    {"vevo.write_model_file .lp, system's road", "lp", writer_kind::engine_system_road},
    {"vevo.write_model_file .mps, system's road", "mps", writer_kind::engine_system_road},
    {"vevo.write_model_file .lp, HiGHS's road", "lp", writer_kind::engine_highs_road},
    {"vevo.write_model_file .mps, HiGHS's road", "mps", writer_kind::engine_highs_road},
};

// The LP and ZTLP writers decorate the name they are given and record the file's name in the
// storage; the MPS writer writes the file named.
std::string system_writes(lp_test::env& env, zt::keld::lp_parser_base& writer,
                          const std::shared_ptr<zt::lp::lp_storage>& s, const std::string& name, std::string& log) {
    bool written = false;
    log = env.lines([&] {
        writer.set_storage(s);
        written = writer.save_data_to_file(name);
    });
    return !written ? "" : writer.get_format_name() == "MPS" ? name : s->get_file_name();
}

// The file the writer makes of the storage, or "" when it refuses (the lines in `log`). vevo's
// writer is given the model as a ZTLP file on the system's road and as HiGHS's MPS file on HiGHS's.
std::string write(const writer& w, lp_test::env& env, const std::shared_ptr<zt::lp::lp_storage>& s,
                  const std::string& stem, std::string& log) {
    const std::string path = stem + "." + w.extension;
    switch (w.kind) {
    case writer_kind::system_lp: {
        zt::keld::ibm_lp_parser p;
        return system_writes(env, p, s, stem, log);
    }
    case writer_kind::system_mps: {
        zt::keld::mps_parser p;
        return system_writes(env, p, s, path, log);
    }
    case writer_kind::system_ztlp: {
        zt::keld::ztlp_parser p;
        return system_writes(env, p, s, stem, log);
    }
    case writer_kind::highs: return highs_writes(env, *s, path, log);
    default: break;
    }
    const bool system_road = w.kind == writer_kind::engine_system_road;
    std::string input_log;
    std::string input;
    if (system_road) {
        zt::keld::ztlp_parser p;
        input = system_writes(env, p, std::make_shared<zt::lp::lp_storage>(*s), "in_" + stem, input_log);
    } else {
        input = highs_writes(env, *s, "in_" + path + ".mps", input_log);
    }
    if (input.empty()) {
        log = input_log;
        return "";
    }
    zt::base_factory factory;
    log = app_test::capture_console([&] {
        EXPECT_TRUE(factory.init({{"vevo.algorithm_enable", "true"},
                                  {"input_lp_file", input},
                                  {"vevo.use_zt_reader", system_road ? "true" : "false"},
                                  {"vevo.write_model_file", path},
                                  {"log_file_enable", "false"}}));
        factory.run();
        factory.stop();
    });
    return log.find("was not written") == std::string::npos && std::ifstream(path).good() ? path : "";
}

bool has_blank(const std::string& name) {
    return name.find_first_of(" \t") != std::string::npos;
}

bool has_line_end(const std::string& name) {
    return name.find_first_of("\n\r") != std::string::npos;
}

// A refused write names the name (as the log shows it) and says what the format cannot hold.
void expect_refusal_names(const std::string& log, const std::string& name) {
    EXPECT_NE(log.find("name <" + zt::text::visible_text(name) + ">"), std::string::npos) << log;
    EXPECT_TRUE(log.find("cannot hold") != std::string::npos || log.find("holds a line end") != std::string::npos ||
                log.find("holds a blank") != std::string::npos)
        << log;
}

TEST(name_kinds, every_writer_writes_a_file_that_reads_back_on_every_reader_or_refuses_naming_the_name) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const name_kind& k : c_kinds) {
      // The name a column's (beside a row of a plain name) and a row's.
      for (const bool column : {true, false}) {
        const auto storage = column ? model(k.name, "y", "r") : model("x", "y", k.name);
        const model_form want = form_of(highs_model(*storage));
        for (const writer& w : c_writers) {
            SCOPED_TRACE(std::string(k.kind) + (column ? " (column), " : " (row), ") + w.name);
            std::string log;
            const std::string stem = "w" + std::to_string(&k - c_kinds.data()) + (column ? "c_" : "r_") +
                                     std::to_string(&w - c_writers);
            const std::string file = write(w, env, std::make_shared<zt::lp::lp_storage>(*storage), stem, log);
            if (file.empty()) {
                // Only a name the format cannot hold refuses the write: a line end in any, a blank in
                // an LP name or a free-format MPS name.
                EXPECT_TRUE(has_line_end(k.name) || (has_blank(k.name) && std::strcmp(w.extension, "ztlp") != 0))
                    << log;
                if (w.kind != writer_kind::highs && w.kind != writer_kind::engine_highs_road) {
                    expect_refusal_names(log, k.name);
                }
                continue;
            }
            for (const road& r : c_roads) {
                if (std::strcmp(w.extension, "ztlp") == 0 && r.read != read_by_system) continue;
                SCOPED_TRACE(r.name);
                const road_read back = r.read(env, file);
                if (!back.ok && r.read == read_by_system && has_blank(k.name) &&
                    std::strcmp(w.extension, "mps") == 0) {
                    // The fixed format's names with blanks: the system's reader names the format and
                    // the reader that reads it.
                    EXPECT_NE(back.log.find("which HiGHS's reader reads (-vevo.use_zt_reader=false)"),
                              std::string::npos)
                        << back.log;
                    continue;
                }
                if (!back.ok) {
                    ADD_FAILURE() << back.log << read_text(file);
                    continue;
                }
                EXPECT_TRUE(form_of(back.model) == want) << text_of(form_of(back.model)) << read_text(file);
                EXPECT_EQ(back.model.lp_.row_names_, std::vector<std::string>{column ? "r" : k.name});
            }
        }
      }
    }
}

// A solve of the model with the threads the process's HiGHS scheduler was set up with (a vevo run
// before it set them).
outcome solved(const HighsModel& m) {
    Highs h;
    h.setOptionValue("output_flag", false);
    h.passModel(m);
    h.run();
    return {h.getModelStatus(), h.getInfo().objective_function_value};
}

// The model without its names: HiGHS takes no model whose names repeat.
HighsModel nameless(HighsModel m) {
    m.lp_.col_names_.clear();
    m.lp_.row_names_.clear();
    m.lp_.col_hash_.clear();
    m.lp_.row_hash_.clear();
    return m;
}

// Two columns and two rows of one name, as the system's ZTLP reader makes of names alike in their
// first 122 bytes: each writer writes a file that reads back as the model (the names made unique
// within 122 bytes), or refuses the model naming the repeated name.
TEST(name_kinds, a_model_with_a_name_twice_is_written_so_that_it_reads_back_or_refused) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const std::string& name : {std::string(122, 'n'), repeated("\xC3\xA9", 61), std::string("c1")}) {
        auto storage = model(name, name, name);
        storage->get_row_infos().emplace_back(zt::lp::name_t(name), zt::lp::ineq_type::less_equal, -c_infinity, 3.5);
        storage->add_cell(1, 1, 1.0);
        // max 2 x + 3 y, x + y <= 4, y <= 3.5, x and y in [0, 3]: 11 at (1, 3).
        const outcome want{HighsModelStatus::kOptimal, 11.0};
        for (const writer& w : c_writers) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes, " + w.name);
            std::string log;
            const std::string file = write(w, env, std::make_shared<zt::lp::lp_storage>(*storage),
                                           "d" + std::to_string(&w - c_writers), log);
            if (file.empty()) {
                EXPECT_TRUE(log.find("repeated") != std::string::npos || log.find("repeats") != std::string::npos)
                    << log;
                continue;
            }
            for (const road& r : c_roads) {
                if (std::strcmp(w.extension, "ztlp") == 0 && r.read != read_by_system) continue;
                SCOPED_TRACE(r.name);
                const road_read back = r.read(env, file);
                if (!back.ok) {
                    ADD_FAILURE() << back.log << read_text(file);
                    continue;
                }
                EXPECT_EQ(back.model.lp_.num_col_, 2);
                EXPECT_EQ(back.model.lp_.num_row_, 2);
                expect_same_outcome(solved(nameless(back.model)), want);
                for (const std::string& n : back.model.lp_.col_names_) EXPECT_LE(n.size(), zt::lp::c_name_capacity);
            }
        }
    }
}

} // namespace
