/*
 * Picks the parser for a model file by the extension of its name and keeps the storage that
 * results. init fills the registry, load_file_data hands a file to the matching parser and takes
 * over the storage it built, and save_to_file passes the current storage to the parser of the
 * target format, which need not be the one that read it. Both look the parser up in the registry
 * and fail with a logged error when it is not there, so init or create_parser has to come first.
 */
#include "engines/lp/readers/lp_parser_system.h"

#include "core/file_open.h"
#include "core/file_system.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/keld_params.h"
#include "engines/lp/readers/mpsc_parser.h"
#include "engines/lp/readers/other_parsers.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

// Indexed by the numeric value of parser_type, so the order here must match the enumerators: entry
// 3, "lp", belongs to parser_type::lp. A further format needs its entry at its own number and the
// bound 5 raised in the loops and checks that use it.
const char* const c_extensions[] = {"mtx", "mps", "mpsc", "lp", "ztlp"};

// The comparison is exact, letter case included. On a miss type keeps the value it had, so a
// caller must test the result before using it.
bool type_of_extension(const std::string& extension, parser_type& type) {
    for (uint8_t i = 0; i < 5; ++i) {
        if (extension == c_extensions[i]) {
            type = static_cast<parser_type>(i);
            return true;
        }
    }
    return false;
}

} // namespace

const char* get_parser_extension(parser_type type) {
    const auto i = static_cast<uint8_t>(type);
    return i < 5 ? c_extensions[i] : "(unknown_LP_parser)";
}

lp_parser_system::~lp_parser_system() {
    storage_.reset();
    parsers_.clear();
}

bool lp_parser_system::init() {
    bool ok = true;
    // The call stands to the left of && so that one failed format does not keep the later ones
    // from being created.
    for (uint8_t i = 0; i < 5; ++i) ok = create_parser(static_cast<parser_type>(i)) && ok;
    saving_statistics_ = keld_bool_param(c_param_saving_statistics);
    if (!ok) {
        log_keld(level_type::error, "init", __LINE__, [] { return zt::ssb("Unable to create %d LP parsers!", 5).c_str(); });
        return false;
    }
    return !parsers_.empty();
}

bool lp_parser_system::create_parser(parser_type type) {
    std::shared_ptr<lp_parser_base> parser;
    switch (type) {
    case parser_type::mtx: parser = std::make_shared<mtx_parser>(); break;
    case parser_type::mps: parser = std::make_shared<mps_parser>(); break;
    case parser_type::mpsc: parser = std::make_shared<mpsc_parser>(); break;
    case parser_type::lp: parser = std::make_shared<ibm_lp_parser>(); break;
    case parser_type::ztlp: parser = std::make_shared<ztlp_parser>(); break;
    default:
        log_keld(level_type::error, "create_parser", __LINE__, [&] {
            return zt::ssb("Memory allocation error for <%s> parser!", get_parser_extension(type)).c_str();
        });
        return false;
    }
    // Assigning through the index replaces a parser already registered for the type, so a second
    // init still leaves one parser per format.
    parsers_[type] = std::move(parser);
    return true;
}

// A call refused before the parse (empty name, unknown extension, no parser) leaves the storage of
// the previous load current and last_fault_ empty. Once the parse has run, the storage is replaced
// whatever the outcome.
bool lp_parser_system::load_file_data(const std::string& file_name, const std::string* text) {
    last_fault_.clear();
    if (file_name.empty()) {
        log_keld(level_type::warning, "load_file_data", __LINE__,
                 [] { return zt::ssb("Input LP file name is empty! (Parser system)", "").c_str(); });
        return false;
    }
    std::string extension;
    zt::str_util::get_file_extension(file_name, extension);
    parser_type type = parser_type::mtx;
    if (!type_of_extension(extension, type)) {
        log_keld(level_type::error, "load_file_data", __LINE__, [&] {
            return zt::ssb("Such LP parser for extension <%s> was not created.", extension).c_str();
        });
        const std::string advice = zt::fs::extension_advice(file_name, "lp");
        log_keld(level_type::error, "load_file_data", __LINE__, [&advice] {
            return zt::ssb("An LP input is read by the extension of its name: .mtx, .mps, .mpsc, .lp or .ztlp; %s",
                           advice)
                .c_str();
        });
        return false;
    }
    const auto found = parsers_.find(type);
    if (found == parsers_.end() || !found->second) {
        log_keld(level_type::error, "load_file_data", __LINE__, [&] {
            return zt::ssb("This LP parser for extension <%s>(%d) was not found!", extension, static_cast<int>(type))
                .c_str();
        });
        return false;
    }
    lp_parser_base& parser = *found->second;
    parser.set_given_text(text);
    const bool ok = parser.parse_file_data(file_name);
    // The text belongs to the caller and may be gone after this call, so the parser is made to
    // forget it as soon as the parse ends.
    parser.set_given_text(nullptr);
    storage_ = parser.get_storage();
    if (!ok) last_fault_ = parser.first_fault();
    if (ok && storage_) {
        storage_->build_var_map();
        storage_->validate_data(parser.keeps_crossed_bounds());
        log_keld(level_type::notice, "load_file_data", __LINE__,
                 [&] { return zt::ssb("     LP storage : %s", storage_->to_string_ex()).c_str(); });
        if (saving_statistics_) {
            const bool saved = storage_->save_statistics(0);
            log_keld(level_type::info, "load_file_data", __LINE__, [&] {
                return zt::ssb("     LP storage : statistics saved %s", saved ? "successfully" : "unsuccessfully")
                    .c_str();
            });
        }
        // The parser gives up its share of the storage; storage_ keeps the model alive, which the
        // column count below relies on.
        parser.reset_storage();
        // A model needs columns only: an LP without constraints, or without an objective, is one.
        return storage_->get_col_count() != 0;
    }
    // A read abandoned on a stop request or at the time limit is no fault of the file.
    if (zt::fs::read_to_end_now()) return false;
    if (storage_) {
        log_keld(level_type::notice, "load_file_data", __LINE__,
                 [&] { return zt::ssb("     LP storage : %s", storage_->to_string_ex()).c_str(); });
    }
    log_keld(level_type::error, "load_file_data", __LINE__, [&] {
        return zt::ssb("Failed load data from <%s>(%d) file: <%s>", extension, static_cast<int>(type), file_name)
            .c_str();
    });
    return false;
}

// With a name, its extension overwrites type: "a.mps" with parser_type::lp is written by the MPS
// parser. Without one, the storage's own file name is used, its extension exchanged for that of
// type.
bool lp_parser_system::save_to_file(const std::string& file_name, parser_type type) {
    std::string output = file_name;
    const char* extension = get_parser_extension(type);
    std::string found_extension;
    if (!file_name.empty()) {
        zt::str_util::get_file_extension(file_name, found_extension);
        if (!type_of_extension(found_extension, type)) {
            log_keld(level_type::error, "save_to_file", __LINE__, [&] {
                return zt::ssb("Such LP parser for extension <%s> was not created.", found_extension).c_str();
            });
            return false;
        }
        extension = get_parser_extension(type);
    } else {
        // These two values have no extension and no parser, so without a file name nothing would
        // tell which format to write.
        if (type == parser_type::type_5 || type == parser_type::type_6) {
            log_keld(level_type::error, "save_to_file", __LINE__,
                     [] { return zt::ssb("File name to save is empty and parser type is unknown!", "").c_str(); });
            return false;
        }
        output = storage_ ? storage_->get_file_name() : std::string();
        if (output.empty()) {
            log_keld(level_type::error, "save_to_file", __LINE__,
                     [] { return zt::ssb("File name from LP storage is empty!", "").c_str(); });
            return false;
        }
        zt::str_util::crop_file_extension(output);
        output += extension;
    }
    const auto found = parsers_.find(type);
    if (found == parsers_.end() || !found->second) {
        log_keld(level_type::error, "save_to_file", __LINE__, [&] {
            return zt::ssb("Such LP parser for extension <%s>(%d) was not found!", extension, static_cast<int>(type))
                .c_str();
        });
        return false;
    }
    if (!storage_ || storage_->is_empty()) {
        log_keld(level_type::error, "save_to_file", __LINE__,
                 [&] { return zt::ssb("LP storage for saving file <%s> is empty!", output).c_str(); });
        return false;
    }
    // get_lp_storage shares the storage with callers, who may have changed it since the load, so
    // it is validated again before it is written.
    storage_->validate_data();
    log_keld(level_type::notice, "save_to_file", __LINE__,
             [&] { return zt::ssb("     LP storage : %s", storage_->to_string_ex()).c_str(); });
    // The writing parser may be another than the one that read the model, and a successful load
    // ends with the reader's storage reset, so the current storage has to be handed over first.
    found->second->set_storage(storage_);
    return found->second->save_data_to_file(output);
}

} // namespace zt::keld
