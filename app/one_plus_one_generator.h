#pragma once
// (1+1)-style generator of parameter configurations: every parameter of a region starts at its
// default, each is mutated with probability 1/m (m parameters), and a mutated one moves to another of
// its listed values, nearer values being likelier. Draws restart from a fixed seed at every generate,
// so the same region and count always give the same configurations. One thread at a time; the region
// is shared with its reader and never modified.
#include <cstdint>
#include <memory>

#include "app/input_data.h"
#include "core/base_random.h"
#include "core/zt_vector.h"

namespace zt {

// One parameter setting of a generated configuration.
struct result_unit {
    uint32_t param_id = 0;
    int64_t value = 0;
};

using result_configuration = zt_vector<result_unit>;

} // namespace zt

namespace zt::opo {

class one_plus_one_generator {
public:
    one_plus_one_generator() = default;

    // Keeps the region when it holds at least one unit; else an error line and false.
    bool init(const std::shared_ptr<region_data>& region);
    // Replaces `configurations` with n distinct mutated configurations (one entry per region unit, in
    // region order). False with an error line for an empty region or n = 0; false with a warning and
    // the configurations found so far when the region admits fewer than n.
    bool generate(zt_vector<result_configuration>& configurations, uint64_t n);

    // A uniform draw below p, for p in [0, 1]; a warning and false outside.
    bool is_random_event_happens(double p);
    bool is_unique_result_params(const zt_vector<result_configuration>& configurations,
                                 const result_configuration& candidate) const;
    // Weights 2^(m - d) by distance d from the default at `index` (the default itself 0), m being the
    // distance to the farther end. False with a warning when index >= count or m > 31.
    bool calc_weights(zt_vector<uint32_t>& weights, uint64_t index, uint64_t count);
    // A new value for one unit, or 0 (default not among the values, or no other value drawn).
    int64_t calc_new_param_value(const region_unit& unit);

private:
    uint32_t seed_ = 1;
    std::shared_ptr<region_data> region_;
    random_generator random_;
};

} // namespace zt::opo
