#pragma once
// One analysed constraint: its index, the formula and the "for all" statement, the named
// constants the index arithmetic may read, the variable dictionary and whether analysis failed.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/run_stop.h"
#include "encoder/stmt.h"

namespace antlr4 {
class Parser;
}

namespace zt::enc {

class metrics_store;
class var_dictionary;

class mission {
public:
    mission(antlr4::Parser* parser, std::shared_ptr<metrics_store>& store) : parser_(parser), metrics_(store) {}

    uint64_t constraint_index = 0;
    std::atomic<int32_t> counter{0};
    std::shared_ptr<foralls_stmt> formula;
    std::shared_ptr<foralls_stmt> foralls;
    std::map<std::string, std::shared_ptr<var_stmt>> global_consts;
    std::shared_ptr<var_dictionary> var_dict;
    const var_dictionary* var_dict_view = nullptr;
    bool analysis_failed = false;
    int32_t failure_count = 0;  // failures reported by the analysis
    // The analysis looks at the run's stop request as it goes (once in 256 expressions) and ends at
    // it, failed, without more lines: `stopped` then.
    zt::run_stop_poll stop_poll{256};
    bool stopped = false;

    antlr4::Parser* get_parser() const { return parser_; }
    // The metrics store of the run, or null when none is attached.
    metrics_store* metrics() const { return metrics_.get(); }
    // The parser lives only for the walk; afterwards the mission keeps no pointer to it.
    void release_parser() { parser_ = nullptr; }
    // JSON text: the named constants and the formula and "for all" statements.
    std::string to_string(int) const;

private:
    antlr4::Parser* parser_;
    std::shared_ptr<metrics_store> metrics_;
};

} // namespace zt::enc
