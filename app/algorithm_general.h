#pragma once
// Engine implementation base: the state every engine shares with the frame (name, inputs, DIMACS
// reader, answer and result status) and the default life cycle init_memory, init, app_main, destroy.
// Owned by its engine handle alone; the storages are shared with whoever handed them in, the reader,
// witness and LP solution with callers that fetched them. Driven from the manager's thread; only the
// initialised flag is atomic.
#include <atomic>
#include <memory>
#include <string>

#include "app/result_status.h"

namespace zt::sat {
class cnf_storage;
class cnf_parser;
}
namespace zt::wit {
class witness_data;
}
namespace zt::lp {
class lp_storage;
class lp_solution;
}

namespace zt {

class algorithm_general {
public:
    explicit algorithm_general(std::string name);
    algorithm_general(const algorithm_general&) = delete;
    algorithm_general& operator=(const algorithm_general&) = delete;
    virtual ~algorithm_general();

    // Fresh, empty DIMACS reader and LP solution (earlier ones stay with whoever holds them); true.
    // Logs an error line and returns false when either cannot be allocated.
    virtual bool init_memory();
    virtual bool init();
    virtual int app_main();
    virtual void destroy();
    virtual const char* get_full_name() const = 0;
    virtual const char* get_lib_version() const = 0;
    virtual const char* get_copyright() const = 0;

    // The rule line and "   <name> version : <lib version>".
    void show_info() const;

    // True when `s` answers the input completely, so a run stopped on request keeps it: 10, 20, 21
    // and 30 by default; an engine whose 10 is only the best answer so far says otherwise.
    virtual bool is_complete_answer(result_status s) const;

    // Forgets the answer of an earlier run: status unknown, witness and LP solution released (a
    // holder elsewhere keeps its object untouched).
    void reset_result();

    // For an enabled engine that a stop request kept from starting in this run: it ends as stopped
    // (103). An engine that writes result files of fixed names overrides it to write those of a run
    // at its time limit that holds no answer, so that no earlier run's file stands as this run's.
    virtual void end_unstarted();

    const std::string& get_name() const { return name_; }
    bool is_initialised() const { return initialised_.load(); }

    std::string cnf_file_name;
    std::shared_ptr<sat::cnf_storage> cnf_storage;
    std::shared_ptr<sat::cnf_parser> cnf_parser;
    std::shared_ptr<wit::witness_data> witness;
    result_status status = result_status::unknown;
    // The answer's status when a file the run was to write made it ERROR (status then 101): what
    // the run answered, which a stopped run's line names. Unknown otherwise.
    result_status answer_before_unwritten_file = result_status::unknown;
    std::string lp_file_name;
    std::shared_ptr<lp::lp_storage> lp_storage;
    std::shared_ptr<lp::lp_solution> lp_solution;

protected:
    std::atomic<bool> initialised_{false};

private:
    std::string name_;
};

} // namespace zt
