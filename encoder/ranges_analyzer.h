#pragma once
// Reads "for all" ranges into range nodes: the entries of the Foralls dictionary, keyword ranges
// of a call (i=range(a, b)) and the part after "in" of a for clause. A range is usable as
// range(a, b) with two bounds that evaluate to integers, or as a non-empty list of integers
// (signs kept); a counter is a name or, as Python prints dictionary keys, a quoted name. Any other shape is reported with an error naming it and marks the analysis failed.
#include <memory>
#include <vector>

#include "core/zt_vector.h"
#include "encoder/base_expression.h"
#include "encoder/parser/TParser2.h"

namespace zt::enc {

class mission;

class ranges_analyzer {
public:
    explicit ranges_analyzer(mission* m) : mission_(m) {}

    // The Foralls dictionary, entries in the order written; true.
    bool parse_range(antlr_pp::TParser2::DictorsetmakerContext* d, std::vector<std::shared_ptr<range>>& out);
    // One keyword argument name=range(a, b); empty (with an error) when it is no usable range.
    std::shared_ptr<range> parse_range(antlr4::tree::ParseTree* argument);
    // The part after "in" of a for clause; the caller sets the name.
    std::shared_ptr<range> parse_range_without_name(antlr4::tree::ParseTree* e);
    // parse_range of every keyword argument in args, results appended in order (empty ones too);
    // false for an empty args, else true.
    bool parse_ranges_of_formula(const std::vector<antlr4::tree::ParseTree*>& args,
                                 std::vector<std::shared_ptr<range>>& out);

    // Steps of the plain range reading: the value side of a Foralls entry (a bounds range from a
    // call's first trailer, a list range of unsolved elements from a bracket or parenthesis, else
    // empty); the bounds of range(n) as 0 and n, of range(a, b) as a and b, solved (false for
    // any other argument count, nothing appended; the second also for an empty range); the
    // elements of a list, unsolved; the decimal literals of a bracketed atom.
    std::shared_ptr<range> get_values_range_from_test(antlr_pp::TParser2::TestContext* test);
    bool parse_range_var_array(antlr4::tree::ParseTree* trailer, std::shared_ptr<range>& r);
    bool parse_range_child_trailer(antlr4::tree::ParseTree* trailer, std::shared_ptr<range>& r);
    bool parse_vec_foralls(antlr_pp::TParser2::Testlist_compContext* list, std::shared_ptr<range>& r);
    static bool parse_range_enumerate(antlr4::tree::ParseTree* atom, zt::zt_vector<int>& values);

    static antlr_pp::TParser2::AtomContext* get_atom_name_from_test(antlr_pp::TParser2::TestContext* test);
    static antlr_pp::TParser2::ExprContext* get_expr_from_test(antlr_pp::TParser2::TestContext* test);

private:
    // The range of a value: a call with two bounds or a list; empty (with an error) otherwise.
    std::shared_ptr<range> read_value(antlr_pp::TParser2::ExprContext* e, const std::string& name);
    bool read_bounds(antlr_pp::TParser2::ExprContext* call, range& out, const std::string& name);
    bool read_list(antlr_pp::TParser2::Testlist_compContext* items, range& out, const std::string& name);
    void refuse(const std::string& name, const std::string& text, const char* why);

    mission* mission_;
};

} // namespace zt::enc
