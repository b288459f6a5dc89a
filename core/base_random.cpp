/*
 * Draws pseudo-random numbers from one MT19937 engine held behind a shared pointer. The
 * constructor seeds the engine from clock and counter, and set_seed replaces that state. Range
 * picks reject unusable bounds before touching the engine, and weighted draws check their weights
 * first. Copies of a generator share the engine, so a draw or reseed through one changes what the
 * others return next.
 */
#include "core/base_random.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "core/base_time.h"

namespace zt {

class random_generator_impl {
public:
    random_generator_impl() : engine(device()) {}

    // One canonical double in [0, 1) from two engine outputs, low word first.
    double canonical() {
        const double x1 = static_cast<double>(engine());
        const double x2 = static_cast<double>(engine());
        const double u = (x2 * 4294967296.0 + x1) * 0x1p-64;
        // The largest outputs give 2^64 - 1, which rounds to 2^64 as a double and makes u exactly
        // 1.0; the clamp keeps the range half-open.
        return u < 1.0 ? u : 0.9999999999999999;
    }

    std::random_device device;
    std::mt19937 engine;
    std::uniform_int_distribution<int> bool_dist{0, 1};
    std::uniform_int_distribution<int> int_dist{INT_MIN, INT_MAX};
    std::uniform_int_distribution<int64_t> s64_dist{INT64_MIN, INT64_MAX};
};

namespace {

// Counts generators built in this process; mixed into the clock seed so that two generators
// built within the same microsecond start from different states.
std::atomic<uint64_t> s_generator_counter{0};

// Takes the upper half of the wrapped 64-bit product, so consecutive counts differ in many bits: 0
// gives 0, 1 gives 0x9E3779B9.
uint32_t counter_mix(uint64_t n) {
    return static_cast<uint32_t>((n * 0x9E3779B97F4A7C15ull) >> 32);
}

template <typename T>
int discrete_from(random_generator_impl& impl, const zt_vector<T>& weights) {
    if (weights.size() < 2) return 0;
    std::vector<double> w;
    w.reserve(weights.size());
    double sum = 0.0;
    for (const T& x : weights) {
        const double d = static_cast<double>(x);
        // The negated comparison also catches NaN, which a plain d < 0.0 would let through.
        if (!(d >= 0.0) || !std::isfinite(d)) return 0;
        w.push_back(d);
        sum += d;
    }
    // Finite weights can still add up to infinity, so the sum needs its own check.
    if (!(sum > 0.0) || !std::isfinite(sum)) return 0;
    std::discrete_distribution<int> dist(w.begin(), w.end());
    return dist(impl.engine);
}

} // namespace

random_generator::random_generator() : impl_(std::make_shared<random_generator_impl>()) {
    const uint64_t n = s_generator_counter.fetch_add(1, std::memory_order_relaxed);
    impl_->engine.seed(static_cast<uint32_t>(get_global_time()) ^ counter_mix(n));
    // Reseeds with the engine's first draw, so nearby clock values do not become the final seeds
    // directly.
    impl_->engine.seed(static_cast<uint32_t>(impl_->int_dist(impl_->engine)));
}

random_generator::~random_generator() = default;

void random_generator::set_seed(uint32_t seed) { impl_->engine.seed(seed); }

int random_generator::generate_int() const { return impl_->int_dist(impl_->engine); }

bool random_generator::generate_bool() const { return impl_->bool_dist(impl_->engine) == 1; }

int64_t random_generator::generate_s64() const { return impl_->s64_dist(impl_->engine); }

double random_generator::generate_double() const { return impl_->canonical(); }

int random_generator::pick_int(int lo, int hi) const {
    if (hi < lo) return 0;
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(impl_->engine);
}

int64_t random_generator::pick_s64(int64_t lo, int64_t hi) const {
    if (hi < lo) return 0;
    std::uniform_int_distribution<int64_t> dist(lo, hi);
    return dist(impl_->engine);
}

size_t random_generator::pick_vector_index(size_t n) const {
    // Returning early for 0 also keeps n - 1 from wrapping to the largest size_t.
    if (n < 2) return 0;
    std::uniform_int_distribution<size_t> dist(0, n - 1);
    return dist(impl_->engine);
}

double random_generator::pick_double(double lo, double hi) const {
    if (lo > hi) return 0.0;
    // Equal bounds return lo but still consume two engine outputs.
    return lo + impl_->canonical() * (hi - lo);
}

int random_generator::discrete_int(const zt_vector<double>& weights) {
    return discrete_from(*impl_, weights);
}

int random_generator::discrete_int(const zt_vector<int>& weights) {
    return discrete_from(*impl_, weights);
}

int random_generator::discrete_int(const zt_vector<unsigned int>& weights) {
    return discrete_from(*impl_, weights);
}

} // namespace zt
