#include "model/cnf_storage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/c_locale.h"
#include "model/model_log.h"

namespace zt::sat {

namespace {

// Weight text of the storage summaries: markers by name, integral weights as integers.
zt::static_string_t<27> weight_text(double w) {
    zt::static_string_t<27> text;
    char buf[64];
    if (w == c_hard_weight) {
        text = "hard_weight";
    } else if (w == c_max_weight) {
        text = "weight_max";
    } else if (has_fraction(w)) {
        cform::snprintf(buf, sizeof(buf), "%f", w);
        text = buf;
    } else if (std::fabs(w) < c_hard_weight) {
        std::snprintf(buf, sizeof(buf), "%zd", static_cast<ssize_t>(static_cast<int64_t>(w)));
        text = buf;
    } else {
        // Integral but outside the signed 64-bit range (or not finite): printed without wrapping.
        cform::snprintf(buf, sizeof(buf), "%.0f", w);
        text = buf;
    }
    return text;
}

constexpr uint64_t c_pow10[20] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                  100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
                                  1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
                                  1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
                                  1000000000000000000ULL, 10000000000000000000ULL};

int digit_count(uint64_t v) noexcept {
    int n = 1;
    while (n < 20 && v >= c_pow10[n]) ++n;
    return n;
}

// ceil(log10) of a decimal's value: its digits' order, one less for a power of ten written whole.
int64_t decimal_order(const decimal_weight& d) noexcept {
    const int n = digit_count(d.digits);
    const bool power = d.digits == c_pow10[n - 1] && !d.dropped;
    return static_cast<int64_t>(d.exponent) + n - (power ? 1 : 0);
}

// a > b for two known decimals.
bool decimal_above(const decimal_weight& a, const decimal_weight& b) noexcept {
    const int64_t oa = static_cast<int64_t>(a.exponent) + digit_count(a.digits);
    const int64_t ob = static_cast<int64_t>(b.exponent) + digit_count(b.digits);
    if (oa != ob) return oa > ob;
    const uint64_t ma = a.digits * c_pow10[19 - digit_count(a.digits)];
    const uint64_t mb = b.digits * c_pow10[19 - digit_count(b.digits)];
    return ma != mb ? ma > mb : a.dropped && !b.dropped;
}

// A decimal's value times 10^e: its whole part, and the rounding half up (halves away from zero,
// as the engines round); false when the digits do not give it exactly (a whole part beyond
// 2^63 - 1, or digits dropped at places the scale makes whole).
struct scaled_value {
    uint64_t whole = 0;
    uint64_t rounded = 0;
    bool exact = false;    // no fraction left at the scale
};
bool scale_decimal(const decimal_weight& d, int e, scaled_value& out) noexcept {
    if (d.digits == 0) return false;
    const int64_t shift = static_cast<int64_t>(d.exponent) + e;
    if (shift >= 0) {
        if (d.dropped || shift > 19 || d.digits > c_max_soft_weight / c_pow10[shift]) return false;
        out.whole = out.rounded = d.digits * c_pow10[shift];
        out.exact = true;
        return true;
    }
    if (shift < -19) {
        // Below every unit: 0.x at most, rounding to 1 only when the first digit stands right below
        // the units, which a shift beyond 19 digits leaves no room for.
        out = {0, 0, false};
        return true;
    }
    const uint64_t unit = c_pow10[-shift];
    const uint64_t r = d.digits % unit;
    out.whole = d.digits / unit;
    // r >= unit / 2 decides the rounding whatever the dropped digits add, unit / 2 being whole.
    out.rounded = out.whole + (r >= unit - r ? 1 : 0);
    out.exact = r == 0 && !d.dropped;
    return true;
}

} // namespace

bool round_decimal(const decimal_weight& d, int e, uint64_t& rounded) noexcept {
    scaled_value v;
    if (!scale_decimal(d, e, v)) return false;
    rounded = v.rounded;
    return true;
}

decimal_weight decimal_of_text(std::string_view text) noexcept {
    decimal_weight d;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const size_t int_begin = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const size_t int_end = i;
    size_t frac_begin = i;
    size_t frac_end = i;
    if (i < text.size() && text[i] == '.') {
        frac_begin = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        frac_end = i;
    }
    int64_t e = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        // Beyond a few hundred the weight is no double anyway: the exponent saturates.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (e < 100000) e = e * 10 + (text[i] - '0');
        if (negative) e = -e;
    }
    // Each digit's place: the last integer digit stands at 10^e.
    int64_t place = static_cast<int64_t>(int_end - int_begin) - 1 + e;
    int kept = 0;
    int64_t last_place = 0;
    const auto take = [&](char c) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (digit != 0 && place < 0) d.fraction = true;
        if (kept > 0 || digit != 0) {
            if (kept < 19) {
                d.digits = d.digits * 10 + digit;
                last_place = place;
                ++kept;
            } else if (digit != 0) {
                d.dropped = true;
            }
        }
        --place;
    };
    for (size_t k = int_begin; k < int_end; ++k) take(text[k]);
    for (size_t k = frac_begin; k < frac_end; ++k) take(text[k]);
    if (d.digits == 0) return {};
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++last_place;
    }
    d.exponent = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(last_place, 1 << 20), -(1 << 20)));
    return d;
}

bool has_fraction(double w) noexcept {
    if (!(std::fabs(w) < 4503599627370496.0)) return false;   // 2^52 and more (and NaN) count as integral
    return w - std::trunc(w) != 0.0;
}

zt::static_string_t<27> weight_to_str(const uint64_t& weight) {
    zt::static_string_t<27> text;
    if (weight == 9223372036854775807ULL) {
        text = "hard_weight";
    } else if (weight == 18446744073709551615ULL) {
        text = "weight_max";
    } else if (weight <= 9223372036854775807ULL) {
        text.set_int64(static_cast<int64_t>(weight));
    } else {
        text.set_uint64(weight);    // above the signed range: unsigned digits, never a negative text
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// cnf_storage

cnf_storage::cnf_storage() { init(); }

cnf_storage::~cnf_storage() = default;

void cnf_storage::init() {
    cleaning_clauses_ = model_detail::core_bool_param(zt::core_param::cnf_storage_clean_clauses);
    show_var_mapping_ = model_detail::core_bool_param(zt::core_param::show_var_mapping);
    propagator_data_ = std::make_shared<propagator_data>();
    if (!propagator_data_) {
        model_detail::log_core(zt::logs::level_type::error, "init", __LINE__,
                               [] { return zt::ssb("Memory allocation error for propagator_data in CNF storage.", "").c_str(); });
    }
}

void cnf_storage::copy_clauses_from(const cnf_storage& other) {
    variable_count_ = other.variable_count_;
    clause_count_ = other.clause_count_;
    received_variable_max_ = other.received_variable_max_;
    received_clause_count_ = other.received_clause_count_;
    model_name_ = other.model_name_;
    input_lits_.assign_from(other.input_lits_);
    prefatory_ = other.prefatory_;
}

void cnf_storage::add_clause(const zt::zt_vector<int>& lits) {
    // An empty list is the empty clause: its 0 alone makes the formula unsatisfiable, as "h 0" does
    // in a file.
    for (int v : lits) add_int(v);
    add_int(0);
}

bool cnf_storage::merge_ptr(const std::shared_ptr<cnf_storage>& other) {
    if (!other) return false;
    if (other.get() == this) {
        const zt::zt_vector<int> copy(other->input_lits_);
        for (int v : copy) add_int(v);
        return true;
    }
    // Grown geometrically: a caller merging many small storages one by one (a model adding
    // constraint after constraint) would otherwise copy the whole stream at every merge.
    const size_t needed = input_lits_.size() + other->input_lits_.size();
    if (needed > input_lits_.capacity()) input_lits_.reserve(std::max(needed, 2 * input_lits_.capacity()));
    for (int v : other->input_lits_) add_int(v);
    return true;
}

zt::zt_vector<int> cnf_storage::get_prefatory_values() const {
    zt::zt_vector<int> out;
    out.reserve(prefatory_.size());
    for (int v : prefatory_) out.push_back(v);
    return out;
}

bool cnf_storage::insert_prefatory_value(int v) { return prefatory_.insert(v).second; }

bool cnf_storage::add_prefatory_values(const zt::zt_vector<int>& values) {
    if (values.empty()) return false;
    bool all = true;
    for (int v : values)
        if (!prefatory_.insert(v).second) all = false;
    return all;
}

uint64_t cnf_storage::drop_prefatory_values_above(uint64_t max_var) {
    uint64_t dropped = 0;
    for (auto it = prefatory_.begin(); it != prefatory_.end();) {
        if (magnitude(*it) > max_var) {
            it = prefatory_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void cnf_storage::reset_data() {
    variable_count_ = 0;
    clause_count_ = 0;
    received_variable_max_ = 0;
    received_clause_count_ = 0;
    clear_clauses();
    prefatory_.clear();
}

void cnf_storage::clear_clauses() { input_lits_.release(); }

void cnf_storage::check_cleaning_clauses() {
    if (cleaning_clauses_) clear_clauses();
}

bool cnf_storage::is_empty() const {
    if (variable_count_ == 0 || clause_count_ == 0 || received_variable_max_ == 0 || get_received_clauses_count() == 0)
        return true;
    return input_lits_.empty();
}

bool cnf_storage::check_counters(std::string& error_text) const {
    if (variable_count_ != received_variable_max_) {
        error_text = zt::ssb("wrong number of variables: vars from header(%zu) != received variable count(%zu).",
                             variable_count_, received_variable_max_).c_str();
        return false;
    }
    const uint64_t received = get_received_clauses_count();
    if (clause_count_ == received) return true;
    error_text = zt::ssb("wrong number of clauses: clauses from header(%zu) != received clause count(%zu).",
                         clause_count_, received).c_str();
    return false;
}

const char* cnf_storage::to_string() const {
    return zt::ssb("<%s>{vars=%zu; cls=%zu; max_var=%zu; receiv_cls=%zu; input_lits=%zu; prefatory=%zu}",
                   model_name_, variable_count_, clause_count_, received_variable_max_,
                   get_received_clauses_count(), static_cast<uint64_t>(input_lits_.size()),
                   static_cast<uint64_t>(prefatory_.size())).c_str();
}

uint64_t cnf_storage::save_soft_clauses(const std::shared_ptr<zt::fs::i_file>&) const { return 0; }

// ---------------------------------------------------------------------------------------------
// wcnf_storage

wcnf_storage::wcnf_storage() { model_name_ = "wcnf"; format_ = input_sat_format::wcnf; }

wcnf_storage::wcnf_storage(const cnf_storage& other) {
    copy_clauses_from(other);
    format_ = input_sat_format::wcnf;
}

wcnf_storage::~wcnf_storage() = default;

void wcnf_storage::reset_weights() noexcept {
    min_weight_ = c_max_weight;
    max_weight_ = 0.0;
    max_decimal_ = {};
    weight_limit_ = c_max_weight;
    exact_weight_limit_ = 0;
    weight_scale_level_ = 6;
    fractional_mode_ = false;
}

bool wcnf_storage::add_soft_clause(const zt::zt_vector<int>& lits, double weight, uint64_t exact,
                                   const decimal_weight& decimal) {
    if (!std::isfinite(weight)) {
        model_detail::log_core(zt::logs::level_type::error, "add_soft_clause", __LINE__, [weight] {
            return zt::ssb("Soft clause weight (%f) is not a finite number: the clause is refused.", weight).c_str();
        });
        return false;
    }
    // A negative weight has no meaning as a cost, and one above 2^63 - 1 cannot be told from the
    // hard marker: both would silently change the model.
    if (weight < 0.0 || (exact != 0 ? exact > c_max_soft_weight : weight >= c_hard_weight)) {
        const std::string shown = exact != 0 ? std::to_string(exact) : std::string(zt::ssb("%.17g", weight).c_str());
        const char* fault = weight < 0.0 ? "is negative" : "is above 9223372036854775807";
        model_detail::log_core(zt::logs::level_type::error, "add_soft_clause", __LINE__, [&shown, fault] {
            return zt::ssb("Soft clause weight (%s) %s: the clause is refused.", shown, fault).c_str();
        });
        return false;
    }
    // Without literals the clause is always violated: it is kept, so its weight still counts.
    if (weight == 0.0) return true;
    soft_clauses_.emplace_back(lits, weight, exact, decimal);
    uint64_t m = 0;
    for (int v : lits) {
        const uint64_t a = magnitude(v);
        if (a > m) m = a;
    }
    raise_received_max(m);
    if (weight < min_weight_) min_weight_ = weight;
    // The largest weight's decimal decides the scale where the doubles of two weights are equal.
    if (weight > max_weight_ || (weight == max_weight_ && decimal.digits != 0 &&
                                 (max_decimal_.digits == 0 || decimal_above(decimal, max_decimal_))))
        max_decimal_ = decimal;
    if (weight > max_weight_) max_weight_ = weight;
    if (has_fraction(weight) || decimal.fraction) fractional_mode_ = true;
    return true;
}

bool wcnf_storage::merge_ptr(const std::shared_ptr<wcnf_storage>& other) {
    if (!other) return false;
    const std::shared_ptr<cnf_storage> base = other;
    cnf_storage::merge_ptr(base);
    if (other.get() == this) {
        const std::vector<soft_clause> copy(soft_clauses_);
        for (const auto& c : copy) add_soft_clause(c.lits, c.weight, c.exact_weight, c.decimal);
    } else {
        for (const auto& c : other->soft_clauses_) add_soft_clause(c.lits, c.weight, c.exact_weight, c.decimal);
    }
    return true;
}

const soft_clause& wcnf_storage::get_soft_clause(uint64_t i) const {
    static const soft_clause dummy_cls;
    return i < soft_clauses_.size() ? soft_clauses_[i] : dummy_cls;
}

void wcnf_storage::clear_soft_clauses() { std::vector<soft_clause>().swap(soft_clauses_); }

void wcnf_storage::reset_data() {
    cnf_storage::reset_data();
    clear_soft_clauses();
    reset_weights();
}

void wcnf_storage::clear_clauses() {
    cnf_storage::clear_clauses();
    clear_soft_clauses();
}

bool wcnf_storage::is_empty() const {
    if (!cnf_storage::is_empty()) return false;
    return soft_clauses_.empty();
}

const char* wcnf_storage::to_string() const {
    const zt::static_string_t<2042> base(cnf_storage::to_string());
    return zt::ssb("%s,{soft_cls=%zu; min_w=%s; max_w=%s; w_limit=%s}", base,
                   static_cast<uint64_t>(soft_clauses_.size()), weight_text(min_weight_),
                   weight_text(max_weight_), weight_text(weight_limit_)).c_str();
}

bool wcnf_storage::weights_scale_factor(int scale_level, double& factor) const {
    factor = 1.0;
    if (!fractional_mode_) return true;
    const double min = min_weight_;
    const double max = max_weight_;
    if (!(min > 0.0) || !(max > 0.0) || min >= max) return false;
    // A level below 1 asks for no digits: the weights stay as they are.
    if (scale_level < 1) return true;
    // The largest weight keeps `scale_level` significant digits, whatever its size: 10^e * max lies
    // in (10^(level - 1), 10^level]. Weights the scale leaves below 1 count as 1, and the fractions
    // it leaves are rounded (warn_inexact_weights tells of both).
    // From the largest weight's text when it is known: its double may lie on the other side of a
    // power of ten (10000000000000000.5 is 1e16 as a double).
    const double e = static_cast<double>(scale_level) -
                     (max_decimal_.digits != 0 ? static_cast<double>(decimal_order(max_decimal_)) : std::ceil(std::log10(max)));
    const double f = std::pow(10.0, e);
    if (f == 1.0) return true;
    // A factor that would turn a weight into zero, or one no cost can hold, changes nothing.
    if (!(max * f < c_hard_weight) || !(min * f > 0.0) ||
        (weight_limit_ < c_hard_weight && !std::isfinite(weight_limit_ * f))) {
        model_detail::log_core(zt::logs::level_type::warning, "check_weights_scale", __LINE__, [e] {
            return zt::ssb("Weight scaling by 10^%.0f would turn a weight into zero or above 9223372036854775807: "
                           "weights are kept.",
                           e).c_str();
        });
        return false;
    }
    factor = f;
    return true;
}

uint64_t wcnf_storage::warn_inexact_weights(double factor) const {
    if (!fractional_mode_) return 0;
    uint64_t raised = 0;
    uint64_t rounded = 0;
    const int e = scale_exponent(factor);
    for (const soft_clause& c : soft_clauses_) {
        scaled_value exact;
        if (scale_decimal(c.decimal, e, exact)) {
            if (exact.whole == 0) ++raised;
            else if (!exact.exact) ++rounded;
            continue;
        }
        const double v = c.weight * factor;
        if (v < 1.0) ++raised;
        // A product of a decimal weight and a power of ten misses a whole number by a few units in
        // the last place at most.
        else if (std::fabs(v - std::nearbyint(v)) > 1e-14 * v) ++rounded;
    }
    if (raised + rounded == 0) return 0;
    model_detail::log_core(zt::logs::level_type::warning, "check_weights_scale", __LINE__, [e, raised, rounded] {
        return zt::ssb("Soft weights at the scale 10^%d are not all whole: <%zu> below 1 count as 1 and <%zu> are "
                       "rounded to whole numbers; costs and the optimum are those of the whole weights.",
                       e, raised, rounded).c_str();
    });
    return raised + rounded;
}

double wcnf_storage::scaled_weight_limit(double factor) const noexcept {
    return weight_limit_ < c_hard_weight ? weight_limit_ * factor : weight_limit_;
}

int wcnf_storage::scale_exponent(double factor) { return static_cast<int>(std::lround(std::log10(factor))); }

bool wcnf_storage::check_weights_scale() {
    double f = 1.0;
    return scale_weights(f);
}

bool wcnf_storage::scale_weights(double& f) {
    f = 1.0;
    const bool scaled = weights_scale_factor(weight_scale_level_, f);
    warn_inexact_weights(f);
    if (!scaled) return false;
    if (f == 1.0) return true;
    min_weight_ *= f;
    max_weight_ *= f;
    weight_limit_ = scaled_weight_limit(f);
    exact_weight_limit_ = 0;
    // A weight read from its text keeps that text's value at the scale, for its exact rounding.
    const int e = scale_exponent(f);
    for (auto& c : soft_clauses_) {
        c.weight = std::max(1.0, c.weight * f);
        c.exact_weight = 0;
        if (c.decimal.digits != 0) c.decimal.exponent += e;
    }
    if (max_decimal_.digits != 0) max_decimal_.exponent += e;
    return true;
}

double wcnf_storage::hard_write_limit() const noexcept { return std::min(weight_limit_, c_hard_weight); }

} // namespace zt::sat
