#include "encoder/ranges_analyzer.h"

#include "core/c_locale.h"
#include "core/log_manager.h"
#include "encoder/expression_analyzer.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"

namespace zt::enc {

using P = antlr_pp::TParser2;

namespace {

// The number a value text evaluates to, as a node, or empty.
std::shared_ptr<math_number> evaluated(const mission* m, antlr4::tree::ParseTree* tree) {
    auto node = std::make_shared<math_expr>(m);
    if (!node->parse(tree)) return nullptr;
    std::string error;
    const std::optional<int64_t> value = node->evaluate(known_values{}, error);
    if (!value) return nullptr;
    return std::make_shared<math_number>(m, *value);
}

// The counter of a dictionary key: a name, or a quoted name as Python writes dictionary keys
// ('i' is the counter i); empty for anything else.
std::string counter_name(P::AtomContext* key) {
    auto* e = key != nullptr ? dynamic_cast<P::ExprContext*>(key->parent) : nullptr;
    if (e == nullptr || e->children.size() != 1) return "";
    if (key->name() != nullptr) return key->name()->NAME() != nullptr ? key->getText() : "";
    if (key->STRING().size() != 1) return "";
    const std::string text = key->getText();
    if (text.size() < 3 || (text.front() != '\'' && text.front() != '"') || text.back() != text.front()) return "";
    const std::string inner = text.substr(1, text.size() - 2);
    if (cform::is_digit(inner[0])) return "";
    for (const char c : inner) {
        if (!cform::is_alnum(c) && c != '_') return "";
    }
    return inner;
}

} // namespace

void ranges_analyzer::refuse(const std::string& name, const std::string& text, const char* why) {
    mark_failed(mission_);
    logs::print_log(logs::error, logs::encd, 0, "ranges_analyzer", __LINE__, [&] {
        return ssb("Range <%s: %s> is not usable: %s.", name, text, why).c_str();
    });
}

P::ExprContext* ranges_analyzer::get_expr_from_test(P::TestContext* test) {
    if (test == nullptr || test->children.size() != 1 || test->logical_test().empty()) return nullptr;
    P::ComparisonContext* cmp = test->logical_test(0)->comparison();
    return cmp != nullptr ? cmp->expr() : nullptr;
}

P::AtomContext* ranges_analyzer::get_atom_name_from_test(P::TestContext* test) {
    P::ExprContext* e = get_expr_from_test(test);
    return e != nullptr ? e->atom() : nullptr;
}

bool ranges_analyzer::read_bounds(P::ExprContext* call, range& out, const std::string& name) {
    P::TrailerContext* trailer = call->trailer(0);
    P::ArgumentsContext* args = trailer != nullptr && call->trailer().size() == 1 ? trailer->arguments() : nullptr;
    if (trailer == nullptr || trailer->DOT() != nullptr || args == nullptr || args->OPEN_PAREN() == nullptr) {
        refuse(name, call->getText(), "a range is range(begin, end) or a list of integers");
        return false;
    }
    std::vector<P::ArgumentContext*> bounds =
        args->arglist() != nullptr ? args->arglist()->argument() : std::vector<P::ArgumentContext*>{};
    if (bounds.size() != 2 || args->arglist()->COMMA().size() != 1) {
        refuse(name, call->getText(), "range takes exactly two bounds, begin and end");
        return false;
    }
    for (P::ArgumentContext* bound : bounds) {
        std::shared_ptr<math_number> value = bound->children.size() == 1 ? evaluated(mission_, bound) : nullptr;
        if (value == nullptr) {
            refuse(name, call->getText(), "a bound is not an integer");
            return false;
        }
        out.items.push_back(value);
    }
    return true;
}

bool ranges_analyzer::read_list(P::Testlist_compContext* items, range& out, const std::string& name) {
    if (items == nullptr || items->comp_for() != nullptr || !items->star_expr().empty() || items->test().empty()) {
        refuse(name, items != nullptr ? items->getText() : "[]", "a list range holds at least one integer");
        return false;
    }
    for (P::TestContext* test : items->test()) {
        std::shared_ptr<math_number> value = evaluated(mission_, test);
        if (value == nullptr) {
            refuse(name, items->getText(), "a list element is not an integer");
            return false;
        }
        out.items.push_back(value);
    }
    return true;
}

std::shared_ptr<range> ranges_analyzer::read_value(P::ExprContext* e, const std::string& name) {
    if (e == nullptr) {
        refuse(name, "", "a range is range(begin, end) or a list of integers");
        return nullptr;
    }
    P::AtomContext* atom = e->atom();
    if (atom != nullptr && atom->name() != nullptr && atom->name()->getText() == "range" && !e->trailer().empty()) {
        auto out = std::make_shared<range>(range_type::bounds);
        return read_bounds(e, *out, name) ? out : nullptr;
    }
    if (atom != nullptr && e->trailer().empty() && (atom->OPEN_BRACKET() != nullptr || atom->OPEN_PAREN() != nullptr)) {
        auto out = std::make_shared<range>(range_type::list);
        return read_list(atom->testlist_comp(), *out, name) ? out : nullptr;
    }
    refuse(name, e->getText(), "a range is range(begin, end) or a list of integers");
    return nullptr;
}

bool ranges_analyzer::parse_range(P::DictorsetmakerContext* d, std::vector<std::shared_ptr<range>>& out) {
    if (d == nullptr) return true;
    if (d->testlist_comp() != nullptr || d->comp_for() != nullptr || !d->expr().empty()) {
        refuse("Foralls", d->getText(), "the ranges are a dictionary of counter names");
        return true;
    }
    std::vector<P::TestContext*> tests = d->test();
    for (size_t k = 0; k + 1 < tests.size(); k += 2) {
        const std::string name = counter_name(get_atom_name_from_test(tests[k]));
        if (name.empty()) {
            refuse(tests[k]->getText(), tests[k + 1]->getText(), "the counter is not a name");
            continue;
        }
        std::shared_ptr<range> r = read_value(get_expr_from_test(tests[k + 1]), name);
        if (r == nullptr) continue;
        r->name = name;
        out.push_back(r);
    }
    return true;
}

std::shared_ptr<range> ranges_analyzer::parse_range(antlr4::tree::ParseTree* argument) {
    auto* arg = dynamic_cast<P::ArgumentContext*>(argument);
    if (arg == nullptr || arg->children.size() != 3 || arg->ASSIGN() == nullptr || arg->test().size() != 2) {
        refuse("", argument != nullptr ? argument->getText() : "", "a keyword range is name=range(begin, end)");
        return nullptr;
    }
    P::AtomContext* key = get_atom_name_from_test(arg->test(0));
    if (key == nullptr || key->name() == nullptr || key->name()->NAME() == nullptr) {
        refuse("", arg->getText(), "the counter is not a name");
        return nullptr;
    }
    const std::string name = key->getText();
    std::shared_ptr<range> r = read_value(get_expr_from_test(arg->test(1)), name);
    if (r != nullptr) r->name = name;
    return r;
}

bool ranges_analyzer::parse_range_var_array(antlr4::tree::ParseTree* trailer, std::shared_ptr<range>& r) {
    auto* t = dynamic_cast<P::TrailerContext*>(trailer);
    auto* args = t != nullptr && !t->children.empty() ? dynamic_cast<P::ArgumentsContext*>(t->children[0]) : nullptr;
    auto* list = args != nullptr && args->children.size() > 1 ? dynamic_cast<P::ArglistContext*>(args->children[1])
                                                              : nullptr;
    if (r == nullptr || list == nullptr || list->children.empty()) return false;
    const auto solved = [this](antlr4::tree::ParseTree* bound) {
        auto e = std::make_shared<math_expr>(mission_);
        e->parse(bound);
        return e->solve();
    };
    if (list->children.size() == 1) {
        r->items.push_back(std::make_shared<math_number>(mission_, 0));
        r->items.push_back(solved(list->children[0]));
        return true;
    }
    if (list->children.size() == 3) {
        r->items.push_back(solved(list->children[0]));
        r->items.push_back(solved(list->children[2]));
        return true;
    }
    return false;
}

bool ranges_analyzer::parse_range_child_trailer(antlr4::tree::ParseTree* trailer, std::shared_ptr<range>& r) {
    return parse_range_var_array(trailer, r);
}

bool ranges_analyzer::parse_vec_foralls(P::Testlist_compContext* list, std::shared_ptr<range>& r) {
    if (list == nullptr || r == nullptr) return false;
    for (P::TestContext* test : list->test()) {
        auto e = std::make_shared<math_expr>(mission_);
        e->parse(test);
        r->items.push_back(e);
    }
    return true;
}

bool ranges_analyzer::parse_range_enumerate(antlr4::tree::ParseTree* atom, zt::zt_vector<int>& values) {
    auto* a = dynamic_cast<P::AtomContext*>(atom);
    if (a == nullptr || a->testlist_comp() == nullptr) return false;
    for (P::TestContext* test : a->testlist_comp()->test()) {
        P::ExprContext* e = get_expr_from_test(test);
        P::AtomContext* inner = e != nullptr ? e->atom() : nullptr;
        P::NumberContext* number = inner != nullptr ? inner->number() : nullptr;
        P::IntegerContext* integer = number != nullptr ? number->integer() : nullptr;
        if (integer == nullptr || integer->DECIMAL_INTEGER() == nullptr) continue;
        const std::optional<int64_t> v = read_int64(integer->DECIMAL_INTEGER()->getText());
        values.push_back(v && fits_int32(*v) ? static_cast<int>(*v) : 0);
    }
    return true;
}

std::shared_ptr<range> ranges_analyzer::get_values_range_from_test(P::TestContext* test) {
    if (test == nullptr || test->logical_test().empty() || test->logical_test(0)->children.empty()) return nullptr;
    auto* cmp = dynamic_cast<P::ComparisonContext*>(test->logical_test(0)->children[0]);
    P::ExprContext* e = cmp != nullptr ? cmp->expr() : nullptr;
    if (e == nullptr) return nullptr;
    if (!e->trailer().empty()) {
        auto r = std::make_shared<range>(range_type::bounds);
        parse_range_var_array(e->trailer(0), r);
        return r;
    }
    if (e->atom() != nullptr && e->atom()->testlist_comp() != nullptr) {
        auto r = std::make_shared<range>(range_type::list);
        parse_vec_foralls(e->atom()->testlist_comp(), r);
        return r;
    }
    return nullptr;
}

bool ranges_analyzer::parse_ranges_of_formula(const std::vector<antlr4::tree::ParseTree*>& args,
                                              std::vector<std::shared_ptr<range>>& out) {
    if (args.empty()) return false;
    for (antlr4::tree::ParseTree* arg : args) out.push_back(parse_range(arg));
    return true;
}

std::shared_ptr<range> ranges_analyzer::parse_range_without_name(antlr4::tree::ParseTree* e) {
    auto* expr = dynamic_cast<P::ExprContext*>(e);
    if (expr == nullptr) {
        // a for clause's source is a logical test: reach its expression when it is a plain one
        auto* lt = dynamic_cast<P::Logical_testContext*>(e);
        if (lt != nullptr && lt->children.size() == 1 && lt->comparison() != nullptr) expr = lt->comparison()->expr();
    }
    return read_value(expr, "for");
}

} // namespace zt::enc
