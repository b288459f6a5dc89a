// DIMACS writer of the clause storages: one text per line in a reused buffer, one write per line.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <exception>

#include "core/c_locale.h"
#include "core/dispatcher.h"
#include "core/file_system.h"
#include "core/root.h"
#include "model/cnf_storage.h"
#include "model/model_log.h"
#include "model/var_mapping.h"

namespace zt::sat {

namespace {

using zt::logs::level_type;
using zt::model_detail::log_core;

void append_int(std::string& out, int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof(buf), v);
    out.append(buf, res.ptr);
}

// Names go into comment lines: control characters would start new lines or garble the file.
void append_clean(std::string& out, const std::string& name) {
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7f ? '_' : c);
    }
}

bool write_all(const std::shared_ptr<zt::fs::i_file>& file, const std::string& text) {
    return file->write_buf(text.data(), text.size()) == text.size();
}

// Weight text that reads back to the same double: integers as integers, otherwise "%f" when that
// is exact, else 17 significant digits.
void append_weight(std::string& out, double w) {
    char buf[64];
    if (!has_fraction(w)) {
        if (std::fabs(w) < c_hard_weight) append_int(out, static_cast<int64_t>(w));
        else {
            cform::snprintf(buf, sizeof(buf), "%.0f", w);
            out += buf;
        }
        return;
    }
    cform::snprintf(buf, sizeof(buf), "%f", w);
    if (cform::strtod(buf, nullptr) != w) cform::snprintf(buf, sizeof(buf), "%.17g", w);
    out += buf;
}

} // namespace

bool cnf_storage::save_prefatory_values(const std::shared_ptr<zt::fs::i_file>& file) const {
    if (prefatory_.empty()) return true;
    std::string line = "c pf ";
    for (int v : prefatory_) {
        append_int(line, v);
        line.push_back(' ');
    }
    line.push_back('\n');
    return write_all(file, line);
}

uint64_t cnf_storage::save_hard_clauses(const std::shared_ptr<zt::fs::i_file>& file, bool weighted,
                                        const std::shared_ptr<zt::var_mapping>& mapping) const {
    if (input_lits_.empty()) return 0;
    std::vector<std::string> names;
    const bool with_names = mapping && show_var_mapping_;
    if (with_names) names = mapping->get_inverse_map();
    std::string line;
    std::string comment;
    line.reserve(256);
    if (weighted) line = "h ";
    uint64_t written = 0;
    for (size_t k = 0; k < input_lits_.size(); ++k) {
        const int v = input_lits_[k];
        if (v != 0) {
            append_int(line, v);
            line.push_back(' ');
            if (with_names) {
                const uint64_t index = magnitude(v);
                if (index < names.size()) {
                    if (v < 0) comment.push_back('~');
                    append_clean(comment, names[index]);
                    comment.push_back(' ');
                }
            }
            continue;
        }
        line.push_back('0');
        if (with_names) {
            line += " \t# ";
            line += comment;
            comment.clear();
        }
        line.push_back('\n');
        if (!write_all(file, line)) {
            const std::string file_name = file->get_file_name();
            log_core(level_type::error, "save_hard_clauses", __LINE__, [&] {
                return zt::ssb("Cannot write line of clauses indices [%zu] into CNF file: <%s>", k, file_name).c_str();
            });
            return 0;
        }
        ++written;
        line.clear();
        if (weighted) line = "h ";
    }
    if (input_lits_.back() != 0) {
        const int last = input_lits_.back();
        log_core(level_type::warning, "save_hard_clauses", __LINE__,
                 [&] { return zt::ssb("Last input variable(%d) must be zero.", last).c_str(); });
    }
    return written;
}

uint64_t wcnf_storage::save_soft_clauses(const std::shared_ptr<zt::fs::i_file>& file) const {
    const double hard_from = hard_write_limit();
    std::string line;
    line.reserve(256);
    uint64_t written = 0;
    for (const soft_clause& c : soft_clauses_) {
        line.clear();
        // At or above the limit a clause is hard: an "h" line keeps that meaning on reading back.
        // A whole-number weight is compared and written exactly (as a double 2^63 - 1 is 2^63).
        const bool hard = c.exact_weight == 0 ? c.weight >= hard_from
                          : exact_weight_limit_ != 0 ? c.exact_weight >= exact_weight_limit_
                                                     : c.exact_weight > c_max_soft_weight || c.weight >= weight_limit_;
        if (hard) line.push_back('h');
        else if (c.exact_weight != 0) append_int(line, static_cast<int64_t>(c.exact_weight));
        else append_weight(line, c.weight);
        line.push_back(' ');
        for (int v : c.lits) {
            append_int(line, v);
            line.push_back(' ');
        }
        line += "0\n";
        if (!write_all(file, line)) break;
        ++written;
    }
    return written;
}

bool cnf_storage::save_to_file(const std::string& name, input_sat_format format,
                               const std::shared_ptr<zt::var_mapping>& mapping) const {
    if (name.empty()) {
        log_core(level_type::warning, "save_to_file", __LINE__, [] { return zt::ssb("File name for CNF saving is empty.", "").c_str(); });
        return false;
    }
    bool weighted = false;
    if (format == input_sat_format::wcnf) {
        if (format_ == input_sat_format::wcnf) {
            weighted = true;
        } else {
            log_core(level_type::warning, "save_to_file", __LINE__, [&] {
                return zt::ssb("This CNF storage does not have weight format (WCNF). File: <%s>", name).c_str();
            });
        }
    }
    // A storage filled clause by clause (add_clause, add_int) sets no counts of its own: its header
    // counts what the file holds, the clauses written (and in WCNF the soft ones) and the largest
    // variable they use. Counts that were set (by a reader or the caller) are the header's.
    const auto* soft_storage = weighted ? dynamic_cast<const wcnf_storage*>(this) : nullptr;
    const uint64_t held = static_cast<uint64_t>(std::count(input_lits_.begin(), input_lits_.end(), 0)) +
                          (soft_storage != nullptr ? soft_storage->get_soft_clauses_count() : 0);
    const uint64_t clauses = clause_count_ != 0 ? clause_count_ : held;
    const uint64_t variables = variable_count_ != 0 ? variable_count_ : received_variable_max_;
    // A storage of variables without a clause (a model whose constraints all hold at every point) is
    // the formula of no clauses, written as such ("p cnf 2 0"); one of neither is refused.
    if (held == 0 && variables == 0) {
        const uint64_t lits = input_lits_.size();
        log_core(level_type::warning, "save_to_file", __LINE__, [&] {
            return zt::ssb("CNF storage is empty {vars(%zu) or clauses(%zu), or input_lits(%zu) is zero}.",
                           variable_count_, clause_count_, lits).c_str();
        });
        return false;
    }
    // The extension is added for a file in a folder; a device, a FIFO or a descriptor is written as named.
    const std::string path = zt::fs::written_as_named(name) ? name : name + (weighted ? ".wcnf" : ".cnf");
    zt::events::timer watch;
    watch.start();
    uint64_t saved = 0;
    bool result = true;
    // The whole file is written under a temporary name and renamed when complete, so a failed
    // write leaves no partial file behind.
    const zt::fs::write_result written = zt::fs::write_whole_file(path, [&](zt::fs::i_file& f) {
        // The writing helpers take the file as a shared pointer; this one does not own it.
        const std::shared_ptr<zt::fs::i_file> file(&f, [](zt::fs::i_file*) {});
        std::string header = "c name ";
        append_clean(header, model_name_);
        header += weighted ? "\np wcnf " : "\np cnf ";
        append_int(header, static_cast<int64_t>(variables));
        header.push_back(' ');
        append_int(header, static_cast<int64_t>(clauses));
        header.push_back('\n');
        if (!write_all(file, header)) {
            log_core(level_type::error, "save_to_file", __LINE__,
                     [&] { return zt::ssb("Cannot write header in CNF file: <%s>", path).c_str(); });
            return false;
        }
        result = save_prefatory_values(file);
        if (!result) {
            log_core(level_type::error, "save_to_file", __LINE__,
                     [&] { return zt::ssb("Cannot write prefatory values in CNF file: <%s>", path).c_str(); });
            return false;
        }
        const uint64_t hard = save_hard_clauses(file, weighted, mapping);
        // save_hard_clauses answers 0 after a failed write (its line names the file); without a
        // failure, 0 means the stream holds no complete clause.
        if (hard == 0 && std::find(input_lits_.begin(), input_lits_.end(), 0) != input_lits_.end()) return false;
        saved = hard;
        // A plain CNF file cannot express soft clauses, so they are written only in WCNF format.
        if (weighted) {
            const uint64_t soft = save_soft_clauses(file);
            saved += soft;
            if (soft_storage != nullptr && soft != soft_storage->get_soft_clauses_count()) {
                log_core(level_type::error, "save_to_file", __LINE__,
                         [&] { return zt::ssb("Cannot write soft clauses into CNF file: <%s>", path).c_str(); });
                return false;
            }
        }
        return true;
    });
    if (written == zt::fs::write_result::open_failed) {
        log_core(level_type::warning, "save_to_file", __LINE__,
                 [&] { return zt::ssb("Failed to open CNF file <%s> for writing", path).c_str(); });
        return false;
    }
    if (written != zt::fs::write_result::written) return false;
    if (saved != clauses) {
        log_core(level_type::warning, "save_to_file", __LINE__, [&] {
            return zt::ssb("Number of saved in file clauses(%zu) != number of initial clauses(%zu)", saved,
                           clauses)
                .c_str();
        });
        result = false;
    }
    watch.stop();
    const std::string duration = zt::events::timer::get_flex(watch.elapsed_time);
    log_core(level_type::info, "save_to_file", __LINE__, [&] {
        return zt::ssb(" CNF file saved : <%s> (clauses = %zu; time = %s)", path, saved, duration).c_str();
    });
    return result;
}

} // namespace zt::sat
