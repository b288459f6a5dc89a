/*
 * Runs the application frame once with VAZA enabled and turns the run into values a test can
 * compare. Clause lists become a zero-terminated stream, a filled storage or DIMACS text;
 * run_frame takes a storage or a file name and returns status, console text and witness. Models
 * are then checked against the original clauses, independently of the engine.
 */
#pragma once
// Shared pieces of the VAZA engine tests: one manager run with VAZA enabled, literal streams and
// DIMACS texts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base_factory.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"

namespace vaza_engine_test {

using clauses = std::vector<std::vector<int>>;

// The status stays -1 and the witness null when init fails.
struct outcome {
    int status = -1;
    std::string console;
    std::shared_ptr<zt::wit::witness_data> witness;
};

inline std::vector<int> model_of(const std::shared_ptr<zt::wit::witness_data>& w) {
    if (!w) return {};
    return std::vector<int>(w->get_witness().begin(), w->get_witness().end());
}

// Expects model[v - 1] to be v or -v: with the model 1 -2 3, literal -2 matches the second entry.
// An empty clause or a variable beyond the model gives false.
inline bool satisfies(const std::vector<int>& model, const clauses& f) {
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) {
            const size_t v = static_cast<size_t>(std::abs(l));
            if (v == 0 || v > model.size()) return false;
            sat = sat || model[v - 1] == l;
        }
        if (!sat) return false;
    }
    return true;
}

inline std::vector<int> stream_of(const clauses& f) {
    std::vector<int> s;
    for (const auto& c : f) {
        s.insert(s.end(), c.begin(), c.end());
        s.push_back(0);
    }
    return s;
}

inline std::string dimacs_text(const clauses& f, int vars) {
    std::string t = "c generated\np cnf " + std::to_string(vars) + " " + std::to_string(f.size()) + "\n";
    for (const auto& c : f) {
        for (const int l : c) t += std::to_string(l) + " ";
        t += "0\n";
    }
    return t;
}

inline std::shared_ptr<zt::sat::cnf_storage> storage_of(const std::vector<int>& stream, uint64_t vars, bool counts = true) {
    auto st = std::make_shared<zt::sat::cnf_storage>();
    for (const int l : stream) st->add_int(l);
    if (counts) {
        st->set_variable_count(vars);
        // The count comes from what the storage received, so it follows the stream.
        st->set_clause_count(st->get_received_clauses_count());
    }
    st->set_model_name("stream");
    return st;
}

inline outcome run_frame(zt::application::string_map params, const std::shared_ptr<zt::sat::cnf_storage>& storage,
                         const std::string& cnf_file, const std::function<void(zt::base_factory&)>& before = {}) {
    outcome r;
    // emplace keeps an entry the caller already set.
    params.emplace("vaza.algorithm_enable", "true");
    zt::base_factory factory;
    if (storage) factory.set_input_cnf_storage(storage);
    if (!cnf_file.empty()) factory.set_cnf_file(cnf_file);
    r.console = app_test::capture_console([&] {
        // Leaves only the lambda, so the captured console text is still returned.
        if (!factory.init(app_test::no_config(params))) return;
        if (before) before(factory);
        r.status = factory.run();
        r.witness = factory.get_witness_data(zt::algorithm_type::vaza);
    });
    return r;
}

inline bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

} // namespace vaza_engine_test
