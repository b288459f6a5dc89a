/*
 * Draws distinct parameter configurations by mutating a region's defaults, like the mutation step
 * of a (1+1) evolutionary algorithm. init stores the region and must succeed before generate,
 * which reseeds the random source and lets each parameter change with probability 1/m. A changed
 * parameter gets another value from its list, likelier the nearer it stands to the default.
 * Candidates with no mutation or already present are dropped, and the number of attempts is
 * bounded.
 */
#include "app/one_plus_one_generator.h"

#include <algorithm>
#include <cstddef>

#include "app/frame_log.h"
#include "core/static_string.h"

namespace zt::opo {

using logs::level_type;
using logs::module_type;

namespace {

// Candidates drawn per requested configuration before generate gives up: small regions admit only
// a few distinct configurations, and the draw loop must end.
constexpr uint64_t c_attempts_per_configuration = 1000;

void log_core(level_type level, const char* function, int line, const std::function<const char*()>& text) {
    frame_detail::log_line(level, module_type::core, function, line, text);
}

// Compares position by position, so the same pairs in another order would count as different. That
// is enough here, because generate builds every candidate in the order of the units.
bool same_configuration(const result_configuration& a, const result_configuration& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].param_id != b[i].param_id || a[i].value != b[i].value) return false;
    return true;
}

} // namespace

bool one_plus_one_generator::init(const std::shared_ptr<region_data>& region) {
    if (region == nullptr || region->units.empty()) {
        log_core(level_type::error, "init", __LINE__,
                 [] { return "{1+1} Vector of input parameters(region data) is empty."; });
        return false;
    }
    // The region is shared, not copied, so later changes to it by the caller are seen by generate,
    // which is why generate checks it again.
    region_ = region;
    return true;
}

bool one_plus_one_generator::generate(zt_vector<result_configuration>& configurations, uint64_t n) {
    if (region_ == nullptr || region_->units.empty()) {
        log_core(level_type::error, "generate", __LINE__,
                 [] { return "{1+1} generate: Vector of input parameters (region data) is empty."; });
        return false;
    }
    if (n == 0) {
        log_core(level_type::error, "generate", __LINE__, [] { return "{1+1} generate: Agent count is zero."; });
        return false;
    }
    // Cleared only after the checks, so a refused call leaves the caller's list as it was. A call
    // that runs out of attempts returns false but leaves the configurations found so far.
    configurations.clear();
    const std::vector<region_unit>& units = region_->units;
    const size_t m = units.size();
    // On average one parameter changes per candidate. With m = 4, p is 0.25 and no parameter
    // changes in about 32% of the attempts (0.75 to the fourth power).
    const double p = 1.0 / static_cast<double>(m);
    // Reseeding on each call makes the same seed, region and n give the same configurations again.
    random_.set_seed(seed_);

    const uint64_t max_attempts = n * c_attempts_per_configuration;
    std::vector<size_t> mutated;
    mutated.reserve(m);
    for (uint64_t attempt = 0; configurations.size() < n; ++attempt) {
        if (attempt == max_attempts) {
            const size_t found = configurations.size();
            log_core(level_type::warning, "generate", __LINE__, [&] {
                return ssb("{1+1} generate: only %zd distinct configurations found of %zd requested.", found, n)
                    .c_str();
            });
            return false;
        }
        result_configuration candidate;
        candidate.reserve(m);
        for (const region_unit& unit : units) candidate.push_back({unit.param_id, unit.default_value});
        mutated.clear();
        // All positions are drawn before any new value is. Mixing the two would change the order
        // of random draws and so the results for a given seed.
        for (size_t i = 0; i < m; ++i)
            if (is_random_event_happens(p)) mutated.push_back(i);
        // An unchanged candidate is just the defaults; skipping it still uses up an attempt, so
        // the loop ends even if this keeps happening.
        if (mutated.empty()) continue;
        for (size_t i : mutated) candidate[i].value = calc_new_param_value(units[i]);
        if (is_unique_result_params(configurations, candidate)) configurations.push_back(std::move(candidate));
    }
    return true;
}

bool one_plus_one_generator::is_random_event_happens(double p) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(p >= 0.0 && p <= 1.0)) {
        log_core(level_type::warning, "is_random_event_happens", __LINE__, [&] {
            return ssb("{1+1} Invalid probability (%.3f) for random generator: valid range = [0, 1]", p).c_str();
        });
        return false;
    }
    return random_.generate_double() < p;
}

bool one_plus_one_generator::is_unique_result_params(const zt_vector<result_configuration>& configurations,
                                                     const result_configuration& candidate) const {
    return std::none_of(configurations.begin(), configurations.end(),
                        [&](const result_configuration& c) { return same_configuration(c, candidate); });
}

// Gives each value a power of two that halves with every step away from the default, and the
// default itself 0. For count = 5 and index = 1, far is 3 and the weights are 4, 0, 4, 2, 1.
bool one_plus_one_generator::calc_weights(zt_vector<uint32_t>& weights, uint64_t index, uint64_t count) {
    if (index >= count) {
        log_core(level_type::warning, "calc_weights", __LINE__,
                 [&] { return ssb("{1+1} index (%zd) > array_size (%zd)", index, count).c_str(); });
        return false;
    }
    // The check above ensures index < count, so this unsigned subtraction cannot wrap.
    const uint64_t far = std::max(index, count - 1 - index);
    // Weights are 32-bit powers of two: no more than 32 values on either side of the default.
    if (far > 31) {
        log_core(level_type::warning, "calc_weights", __LINE__, [&] {
            return ssb("{1+1} Too many values (%zd) around the default for 32-bit weights.", count).c_str();
        });
        return false;
    }
    weights.assign(count, 0u);
    for (uint64_t i = 0; i < count; ++i) {
        if (i == index) continue;
        const uint64_t d = i > index ? i - index : index - i;
        // Here d is at least 1, so with far at 31 the largest weight is 2^30, and the weights of
        // both sides together still fit in 32 bits.
        weights[i] = uint32_t{1} << (far - d);
    }
    return true;
}

int64_t one_plus_one_generator::calc_new_param_value(const region_unit& unit) {
    const auto it = std::find(unit.values.begin(), unit.values.end(), unit.default_value);
    if (it == unit.values.end()) return 0;
    const auto k = static_cast<uint64_t>(it - unit.values.begin());
    zt_vector<uint32_t> weights;
    if (!calc_weights(weights, k, unit.values.size())) return 0;
    const auto j = static_cast<uint64_t>(random_.discrete_int(weights));
    if (j == k) {
        log_core(level_type::warning, "calc_new_param_value", __LINE__,
                 [&] { return ssb("{1+1} New index (%zd) is invalid.", j).c_str(); });
        return 0;
    }
    // Reached when the list holds the default twice: with values 2, 4, 4 and default 4, k is 1 and
    // drawing index 2 would change nothing.
    if (unit.values[j] == unit.default_value) {
        const int64_t value = unit.values[j];
        log_core(level_type::warning, "calc_new_param_value", __LINE__,
                 [&] { return ssb("{1+1} New value (%zd) is not unique.", value).c_str(); });
        return 0;
    }
    return unit.values[j];
}

} // namespace zt::opo
