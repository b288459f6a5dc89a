#pragma once
// Records shared by the parallel MIP: the limits of one run, the state of a node and the
// ordering key of a node.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace zt::keld::pmip {

inline constexpr size_t no_index = std::numeric_limits<size_t>::max();

struct work_limits {
    uint32_t thread_count = 8;                        // worker threads, the root worker included
    double time_limit = 600.0;                        // seconds, the whole run
    uint64_t node_limit = 10000000;                   // the run stops once a larger node id completed
    uint64_t iteration_limit = 1000000000;            // per callback of a node worker's HiGHS run
    uint64_t total_iteration_limit = 100000000000ull; // per node worker over the whole run
};

// Seconds that must remain before a node is handed out or split: 10 s, but never more than a
// tenth of the run's limit, so that short runs still hand out nodes.
inline double time_margin_for(double time_limit) { return std::min(10.0, 0.1 * time_limit); }

enum class node_status : uint8_t {
    new_node = 0,
    waiting = 1,
    running = 2,
    branched_waiting = 3,
    branched_running = 4,
    end = 5,
};

inline constexpr const char* c_node_status_name[] = {"new_node", "waiting", "running", "branched_waiting",
                                                      "branched_running", "end"};

inline const char* node_status_to_string(node_status s) {
    const auto v = static_cast<unsigned>(s);
    return v <= 5 ? c_node_status_name[v] : "unknown";
}

struct set_key {
    size_t id = no_index;
    size_t cell_count = 0;
    size_t col_count = 0;
    size_t row_count = 0;
    double rate = 0.0;
};

// Waiting nodes: most cells first, then most columns, most rows, smallest id.
struct mip_node_select_waiting {
    bool operator()(const set_key& a, const set_key& b) const {
        if (a.id == b.id) return false;
        if (a.cell_count != b.cell_count) return a.cell_count > b.cell_count;
        if (a.col_count != b.col_count) return a.col_count > b.col_count;
        if (a.row_count != b.row_count) return a.row_count > b.row_count;
        return a.id < b.id;
    }
};

// Running nodes: highest rate first (a NaN rate orders nothing), then as waiting nodes.
struct mip_node_select_running {
    bool operator()(const set_key& a, const set_key& b) const {
        if (a.id == b.id) return false;
        if (a.rate != b.rate) {
            if (a.rate != a.rate || b.rate != b.rate) return false;
            return a.rate > b.rate;
        }
        return mip_node_select_waiting()(a, b);
    }
};

} // namespace zt::keld::pmip
