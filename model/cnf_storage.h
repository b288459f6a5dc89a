#pragma once
// CNF and WCNF clause storage: hard clauses as one flat stream of DIMACS literals (each clause
// closed by 0), header and received counts, prefatory (warm-start) literals, propagator data and,
// for WCNF, soft clauses with double weights. Held by std::shared_ptr and shared, never copied.
// Not synchronised: filled and read by one thread at a time.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/static_string.h"
#include "core/zt_vector.h"
#include "model/abs_less.h"
#include "model/propagator_data.h"

namespace zt {
class var_mapping;
namespace fs {
class i_file;
}
} // namespace zt

namespace zt::sat {

enum class input_sat_format : std::uint8_t { cnf = 0, wcnf = 1 };

// Weight markers: 2^63 is the hard weight, 2^64 the maximum weight (also "no top weight").
inline constexpr double c_hard_weight = 9223372036854775808.0;
inline constexpr double c_max_weight = 18446744073709551616.0;

// A weight as its decimal text wrote it: `digits` (its first 19 significant digits, no trailing
// zero) times 10^`exponent`; `dropped` when a non-zero digit beyond those was left out, `fraction`
// when a non-zero digit stands below the units, so the weight is not whole whatever a double makes
// of it (from 2^52 on a double holds no fraction). digits 0: no decimal text is known.
struct decimal_weight {
    uint64_t digits = 0;
    int32_t exponent = 0;
    bool dropped = false;
    bool fraction = false;
};

// The decimal of a weight text (an optional '-', digits, an optional fraction and exponent, as the
// WCNF readers check it); digits 0 for a text of zeros.
decimal_weight decimal_of_text(std::string_view text) noexcept;
// The decimal's value times 10^e rounded half up (halves away from zero, as the engines round);
// false when it is unknown or its digits do not give that value exactly.
bool round_decimal(const decimal_weight& d, int e, uint64_t& rounded) noexcept;

struct soft_clause {
    double weight = 0.0;
    zt::zt_vector<int> lits;    // without a terminating 0; empty for an always-violated clause
    // The weight as a whole number read exactly from the text (a double holds only 53 bits);
    // 0 when there is none and `weight` is the weight.
    uint64_t exact_weight = 0;
    // The text's decimal of a fractional weight, for its exact scaling (digits 0: none).
    decimal_weight decimal;

    soft_clause() = default;
    soft_clause(const zt::zt_vector<int>& lits_, double weight_, uint64_t exact_ = 0, decimal_weight decimal_ = {})
        : weight(weight_), lits(lits_), exact_weight(exact_), decimal(decimal_) {}
};

// Largest soft weight a MaxSAT cost can hold: 2^63 - 1.
inline constexpr uint64_t c_max_soft_weight = 9223372036854775807ULL;

// Text of an integer weight: "hard_weight" for 2^63-1, "weight_max" for 2^64-1, else its digits.
zt::static_string_t<27> weight_to_str(const uint64_t& weight);

// True when w has a fractional part; magnitudes of 2^52 and more count as integral.
bool has_fraction(double w) noexcept;

class cnf_storage {
public:
    cnf_storage();
    virtual ~cnf_storage();
    cnf_storage(const cnf_storage&) = delete;
    cnf_storage& operator=(const cnf_storage&) = delete;

    // Reads core parameters 22/23 into the two flags and makes a fresh propagator data.
    void init();

    uint64_t get_variable_count() const noexcept { return variable_count_; }
    void set_variable_count(uint64_t count) noexcept { variable_count_ = count; }
    uint64_t get_clause_count() const noexcept { return clause_count_; }
    void set_clause_count(uint64_t count) noexcept { clause_count_ = count; }
    uint64_t get_received_variable_max_value() const noexcept { return received_variable_max_; }
    virtual uint64_t get_received_clauses_count() const noexcept { return received_clause_count_; }
    input_sat_format get_format() const noexcept { return format_; }
    const std::string& get_model_name() const noexcept { return model_name_; }
    void set_model_name(const std::string& name) { model_name_ = name; }
    bool is_cleaning_clauses() const noexcept { return cleaning_clauses_; }
    void set_cleaning_clauses(bool value) noexcept { cleaning_clauses_ = value; }
    bool is_show_var_mapping() const noexcept { return show_var_mapping_; }

    // Literal stream. Adding is amortised O(1) per int.
    const zt::zt_vector<int>& get_input_lits() const noexcept { return input_lits_; }
    uint64_t get_input_lits_count() const noexcept { return input_lits_.size(); }
    int get_input_lit(uint64_t i) const noexcept { return i < input_lits_.size() ? input_lits_[i] : 0; }
    void add_int(int v) {
        input_lits_.push_back(v);
        if (v == 0) {
            ++received_clause_count_;
        } else {
            const uint64_t m = magnitude(v);
            if (m > received_variable_max_) received_variable_max_ = m;
        }
    }
    // Appends the literals and a 0; an empty list adds the empty clause (a lone 0).
    void add_clause(const zt::zt_vector<int>& lits);
    void reserve_input_lits(uint64_t count) { input_lits_.reserve(count); }
    bool merge_ptr(const std::shared_ptr<cnf_storage>& other);

    // Prefatory values: at most one literal per variable, iterated by increasing variable.
    uint64_t get_prefatory_size() const noexcept { return prefatory_.size(); }
    zt::zt_vector<int> get_prefatory_values() const;
    bool insert_prefatory_value(int v);
    bool add_prefatory_values(const zt::zt_vector<int>& values);
    void clear_prefatory_values() { prefatory_.clear(); }
    // Removes prefatory values whose variable is above max_var; returns how many were removed.
    uint64_t drop_prefatory_values_above(uint64_t max_var);

    std::shared_ptr<propagator_data> get_propagator_data() const { return propagator_data_; }
    void set_propagator_data(std::shared_ptr<propagator_data>& data) { propagator_data_ = data; }

    virtual void reset_data();
    virtual void clear_clauses();
    void check_cleaning_clauses();
    virtual bool is_empty() const;
    // Exact match of header and received counts; error_text gets the first mismatch.
    bool check_counters(std::string& error_text) const;
    virtual const char* to_string() const;
    virtual void set_weight_scale_level(int) {}
    virtual bool check_weights_scale() { return true; }

    // DIMACS writer. name gets ".cnf" or ".wcnf" appended, unless it names a device, a FIFO or a
    // descriptor (written as named); mapping may be empty. The header holds
    // the storage's counts; a count that is not set (0: a storage filled clause by clause) is that
    // of the clauses written or of the largest variable they use. A storage without clauses is
    // refused (false, with a warning).
    bool save_to_file(const std::string& name, input_sat_format format,
                      const std::shared_ptr<zt::var_mapping>& mapping) const;
    bool save_prefatory_values(const std::shared_ptr<zt::fs::i_file>& file) const;
    uint64_t save_hard_clauses(const std::shared_ptr<zt::fs::i_file>& file, bool weighted,
                               const std::shared_ptr<zt::var_mapping>& mapping) const;
    virtual uint64_t save_soft_clauses(const std::shared_ptr<zt::fs::i_file>& file) const;

    static uint64_t magnitude(int v) noexcept {
        return v < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
    }

protected:
    // Copies counts, name, stream and prefatory values of other (not its propagator data).
    void copy_clauses_from(const cnf_storage& other);
    void raise_received_max(uint64_t m) noexcept {
        if (m > received_variable_max_) received_variable_max_ = m;
    }
    // Limit from which a soft clause is written as a hard ("h") line.
    virtual double hard_write_limit() const noexcept { return c_hard_weight; }

    uint64_t variable_count_ = 0;
    uint64_t clause_count_ = 0;
    uint64_t received_variable_max_ = 0;
    uint64_t received_clause_count_ = 0;
    input_sat_format format_ = input_sat_format::cnf;
    bool cleaning_clauses_ = false;
    bool show_var_mapping_ = false;
    std::string model_name_ = "cnf";
    zt::zt_vector<int> input_lits_;
    std::set<int, zt::abs_less<int>> prefatory_;
    std::shared_ptr<propagator_data> propagator_data_;
};

class wcnf_storage : public cnf_storage {
public:
    wcnf_storage();
    explicit wcnf_storage(const cnf_storage& other);
    ~wcnf_storage() override;

    // Weight 0 adds nothing; an empty list is kept as an always-violated soft clause. A NaN,
    // infinite or negative weight, or one above 2^63 - 1 (exact when given, else from 2^63 as a
    // double), is refused: false with an error line. exact: the weight as a whole number when it
    // was read as one (0: none); decimal: the weight's text when it has a fraction, which then
    // counts as one, and scales exactly, even where the double holds none.
    bool add_soft_clause(const zt::zt_vector<int>& lits, double weight, uint64_t exact = 0,
                         const decimal_weight& decimal = {});
    void add_hard_clause(const zt::zt_vector<int>& lits) { add_clause(lits); }
    bool merge_ptr(const std::shared_ptr<wcnf_storage>& other);

    // Out of range: one process-wide empty soft clause (weight 0, no literals).
    const soft_clause& get_soft_clause(uint64_t i) const;
    void reserve_soft_clauses(uint64_t count) { soft_clauses_.reserve(count); }
    const std::vector<soft_clause>& get_soft_clauses() const noexcept { return soft_clauses_; }
    uint64_t get_soft_clauses_count() const noexcept { return soft_clauses_.size(); }
    uint64_t get_hard_clauses_count() const noexcept { return received_clause_count_; }
    uint64_t get_all_clauses_count() const noexcept { return soft_clauses_.size() + received_clause_count_; }
    uint64_t get_received_clauses_count() const noexcept override { return get_all_clauses_count(); }

    double get_min_weight() const noexcept { return min_weight_; }
    double get_max_weight() const noexcept { return max_weight_; }
    double get_weight_limit() const noexcept { return weight_limit_; }
    void set_weight_limit(double limit) noexcept {
        weight_limit_ = limit;
        exact_weight_limit_ = 0;
    }
    // The top weight as a whole number read exactly (0: none, `get_weight_limit` holds it).
    uint64_t get_exact_weight_limit() const noexcept { return exact_weight_limit_; }
    void set_exact_weight_limit(uint64_t limit) noexcept { exact_weight_limit_ = limit; }
    // A weight at or above the top weight (hard): whole numbers compared exactly, since as doubles
    // 2^63 - 1 and 2^63 are the same weight; others as doubles.
    bool at_weight_limit(double weight, uint64_t exact) const noexcept {
        return exact != 0 && exact_weight_limit_ != 0 ? exact >= exact_weight_limit_
                                                      : weight >= weight_limit_;
    }
    bool get_fractional_mode() const noexcept { return fractional_mode_; }
    int get_weight_scale_level() const noexcept { return weight_scale_level_; }
    void set_weight_scale_level(int level) override { weight_scale_level_ = level; }

    void clear_soft_clauses();
    void reset_data() override;
    void clear_clauses() override;
    bool is_empty() const override;
    const char* to_string() const override;
    // Scales fractional weights by the power of ten that gives the largest weight the scale level's
    // significant digits; a weight that falls below 1 becomes 1, the others keep their scaled
    // values (a whole-number consumer rounds them; a weight read from its text keeps that text's
    // decimal at the scale, for round_decimal). False (nothing changed) when the weights are all
    // equal or a weight would become zero or above 2^63 - 1. A warning tells how many weights are
    // not whole at that scale. Scaled weights lose their exact whole numbers.
    bool check_weights_scale() override;
    // check_weights_scale, with the factor it applied (1: none).
    bool scale_weights(double& factor);
    // K of a factor 10^K that weights_scale_factor gives.
    static int scale_exponent(double factor);
    // The factor check_weights_scale multiplies the weights by at `scale_level` (1: none needed),
    // leaving the storage as it is; false when the weights cannot be scaled (with a warning when a
    // weight would become infinite or zero).
    bool weights_scale_factor(int scale_level, double& factor) const;
    // With fractional weights: the warning of the soft weights that are not whole at `factor` (those
    // below 1, which count as 1, and those with a fraction, which are rounded); returns their number.
    uint64_t warn_inexact_weights(double factor) const;
    // The top weight after scaling by `factor` (a storage without a top weight keeps none).
    double scaled_weight_limit(double factor) const noexcept;
    uint64_t save_soft_clauses(const std::shared_ptr<zt::fs::i_file>& file) const override;

protected:
    double hard_write_limit() const noexcept override;

private:
    void reset_weights() noexcept;

    std::vector<soft_clause> soft_clauses_;
    double min_weight_ = c_max_weight;
    double max_weight_ = 0.0;
    double weight_limit_ = c_max_weight;
    uint64_t exact_weight_limit_ = 0;
    int weight_scale_level_ = 6;
    bool fractional_mode_ = false;
    decimal_weight max_decimal_;    // the text's decimal of the largest weight, when known
};

} // namespace zt::sat
