// Full and short JSON dumps of the syntax-tree nodes and of a mission.
#include "encoder/base_expression.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/stmt.h"

namespace zt::enc {

namespace {

// A null node leaves out untouched, so a caller that goes on to attach the result stores an empty
// entry for it.
void dump_into(bst_ptree& out, const std::shared_ptr<base_expression>& node, bool short_form) {
    if (node == nullptr) return;
    if (short_form) {
        node->fill_short_tree(out);
    } else {
        node->fill_tree(out);
    }
}

// Children dumped here take the full form. Callers test node for null first, because a null would
// still be stored under key as an empty child.
void add_dump(bst_ptree& tree, const std::string& key, const std::shared_ptr<base_expression>& node) {
    bst_ptree child;
    dump_into(child, node, false);
    tree.add_child(key, child);
}

void add_common(bst_ptree& tree, const base_expression& node) {
    bst_ptree base;
    // The qualified call bypasses virtual dispatch. A plain node.fill_tree(base) would run the
    // derived override, which calls add_common again, and the recursion would not end.
    node.base_expression::fill_tree(base);
    tree.add_child("base", base);
    tree.set_string("type", node.type_to_string());
}

// A vector of shared_ptr<T> does not convert to a vector of shared_ptr<base_expression>, so the
// pointers are copied into a new one. The nodes themselves are shared, not cloned.
template <class T>
std::vector<std::shared_ptr<base_expression>> as_base(const std::vector<std::shared_ptr<T>>& items) {
    return std::vector<std::shared_ptr<base_expression>>(items.begin(), items.end());
}

// Adds key even when node has no expressions, then with an empty list; callers that want no key in
// that case test expressions first.
void add_children_short(bst_ptree& tree, const std::string& key, const base_expression& node) {
    bst_ptree items;
    dump_array(items, node.get_expressions(), true);
    tree.add_child(key, items);
}

} // namespace

// Appends to out without clearing it. A null item keeps its place as an empty entry: {a, null, b}
// gives three entries, the second empty.
void dump_array(bst_ptree& out, const std::vector<std::shared_ptr<base_expression>>& items, bool short_form) {
    for (const std::shared_ptr<base_expression>& item : items) {
        bst_ptree one;
        dump_into(one, item, short_form);
        out.push_back(one);
    }
}

void dump_ranges_object(bst_ptree& out, const std::vector<std::shared_ptr<base_expression>>& ranges) {
    for (const std::shared_ptr<base_expression>& item : ranges) {
        const range* r = item != nullptr ? item->cast_range() : nullptr;
        range_data data;
        // Items that are null, are not ranges or yield no data are skipped, so the object can hold
        // fewer entries than ranges, or none.
        if (r == nullptr || !r->get_data(data)) continue;
        std::string text;
        data.to_string(text);
        out.set_string(data.name.c_str(), text);
    }
}

// fill_tree dispatches virtually, so the text is the full form of the derived node.
std::string base_expression::to_string() const {
    bst_ptree tree;
    fill_tree(tree);
    std::string text;
    tree.get_dump(text);
    return text;
}

// A node with neither another_call nor expressions writes nothing here; the "base" child that
// add_common makes from it is then empty.
void base_expression::fill_tree(bst_ptree& tree) const {
    if (another_call != nullptr) add_dump(tree, "another_call", another_call);
    if (!expressions.empty()) {
        bst_ptree items;
        dump_array(items, expressions, false);
        tree.add_child("expressions", items);
    }
}

void base_expression::fill_short_tree(bst_ptree& tree) const {
    if (!expressions.empty()) add_children_short(tree, "base_expression", *this);
}

void extract_array::fill_tree(bst_ptree& tree) const {
    add_common(tree, *this);
}

void extract_array::fill_short_tree(bst_ptree& tree) const {
    if (!expressions.empty()) add_children_short(tree, "extract", *this);
}

void logic_expr::fill_tree(bst_ptree& tree) const {
    add_common(tree, *this);
    tree.set_string("operand", get_type_operation_str());
}

// The operator text is itself the key over the children, where the full form stores it as the
// value of "operand".
void logic_expr::fill_short_tree(bst_ptree& tree) const {
    if (!expressions.empty()) add_children_short(tree, get_type_operation_str(), *this);
}

void operation_expr::fill_tree(bst_ptree& tree) const {
    add_common(tree, *this);
    tree.set_string("operation_name", func_name);
    if (!ranges.empty()) {
        bst_ptree items;
        dump_array(items, as_base(ranges), false);
        tree.add_child("ranges", items);
    }
}

void operation_expr::fill_short_tree(bst_ptree& tree) const {
    // Ranges are shown for the ranged operator alone, and not without expressions, although the
    // full form writes them whenever there are some.
    if (!expressions.empty() && op == expr_op_type::ranged && !ranges.empty()) {
        bst_ptree object;
        dump_ranges_object(object, as_base(ranges));
        tree.add_child("ranges_str", object);
    }
    // Not guarded by expressions.empty(): an operation without arguments still shows its operator
    // name, over an empty list.
    add_children_short(tree, str_operation(op), *this);
}

void bx_expr::fill_tree(bst_ptree& tree) const {
    add_common(tree, *this);
    tree.set_string("bx_fun_name", get_bx_op_name(op));
}

void bx_expr::fill_short_tree(bst_ptree& tree) const {
    // Ranges and children are tested separately, so a node with ranges but no expressions still
    // writes "ranges_str".
    if (!ranges.empty()) {
        bst_ptree object;
        dump_ranges_object(object, ranges);
        tree.add_child("ranges_str", object);
    }
    if (!expressions.empty()) add_children_short(tree, get_bx_op_name(op), *this);
}

void inequality::fill_tree(bst_ptree& tree) const {
    add_common(tree, *this);
    tree.set_string("type_ineq", get_type_ineq());
    if (value != nullptr) add_dump(tree, "value", value);
}

// The value member is not written here; the full form has it under "value".
void inequality::fill_short_tree(bst_ptree& tree) const {
    if (!expressions.empty()) add_children_short(tree, "enquality_" + get_type_ineq(), *this);
}

void elem_array_expr::fill_tree(bst_ptree& tree) const {
    bst_ptree items;
    for (const std::shared_ptr<base_expression>& child : expressions) {
        // Null children are dropped, unlike in dump_array, so later indexes move up: {i, null, j}
        // gives two entries. "indexes" is added even when it is empty.
        if (child == nullptr) continue;
        bst_ptree one;
        child->fill_tree(one);
        items.push_back(one);
    }
    tree.add_child("indexes", items);
    tree.set_string("type", type_to_string());
    tree.set_string("name_arr", name_arr);
}

void elem_array_expr::fill_short_tree(bst_ptree& tree) const {
    if (expressions.empty()) return;
    std::string text = name_arr + "[";
    for (size_t i = 0; i < expressions.size(); ++i) {
        if (i != 0) text += ",";
        const var_stmt* v = expressions[i] != nullptr ? expressions[i]->cast_var_stmt() : nullptr;
        // Only an unnamed var_stmt prints its number; a named variable, a null or another node
        // leaves its place blank between the commas. With name_arr x and the indexes 3, a variable
        // named i, and 5, the text is "x[3,,5]".
        if (v != nullptr && v->name.size() == 0) text += std::to_string(v->get_int());
    }
    tree.set_string("elem_array", text + "]");
}

void range::fill_tree(bst_ptree& tree) const {
    tree.set_string("type", "for");
    tree.set_string("name", name.c_str());
    // Which of the two bounds is set selects the keys: both give "begin" and "end", the first
    // alone "array_values", the second alone "end". Bounds with another item count, or two nulls,
    // leave just type and name.
    if (kind == range_type::bounds && items.size() == 2) {
        if (items[0] != nullptr && items[1] != nullptr) {
            add_dump(tree, "begin", items[0]);
            add_dump(tree, "end", items[1]);
        } else if (items[0] != nullptr) {
            add_dump(tree, "array_values", items[0]);
        } else if (items[1] != nullptr) {
            add_dump(tree, "end", items[1]);
        }
    } else if (kind == range_type::list) {
        bst_ptree values;
        dump_array(values, items, false);
        tree.add_child("arr_range_el", values);
    }
}

// The short form is the full one, appended as an unnamed element rather than merged into tree.
void range::fill_short_tree(bst_ptree& tree) const {
    bst_ptree full;
    fill_tree(full);
    tree.push_back(full);
}

void foralls_stmt::fill_tree(bst_ptree& tree) const {
    if (expression != nullptr) add_dump(tree, "expression", expression);
    if (!foralls.empty()) {
        bst_ptree items;
        dump_array(items, as_base(foralls), false);
        tree.add_child("foralls", items);
    }
}

// Ranges shrink to one object of name and text pairs, while the full form dumps each as a node of
// its own.
void foralls_stmt::fill_short_tree(bst_ptree& tree) const {
    if (expression != nullptr) {
        bst_ptree inner;
        expression->fill_short_tree(inner);
        tree.add_child("expression", inner);
    }
    if (!foralls.empty()) {
        bst_ptree object;
        dump_ranges_object(object, as_base(foralls));
        tree.add_child("ranges_str", object);
    }
}

void var_stmt::fill_tree(bst_ptree& tree) const {
    tree.set_string("name", name.c_str());
    tree.set_int64("value", value);
}

// The name is left out, so a named variable shows just its stored value.
void var_stmt::fill_short_tree(bst_ptree& tree) const { tree.set_int64("value", value); }

void base_math_arg::fill_tree(bst_ptree& tree) const {
    tree.set_string("base_math_arg", type_to_string());
}

void math_number::fill_tree(bst_ptree& tree) const {
    tree.set_int64("const_value", value);
    bst_ptree base;
    // Qualified so that the base version runs; an unqualified call would come back to this
    // override without end.
    base_math_arg::fill_tree(base);
    tree.add_child("base_math_arg", base);
}

void math_number::fill_short_tree(bst_ptree& tree) const {
    tree.set_int64("math_number", value);
}

void math_var::fill_tree(bst_ptree& tree) const {
    tree.set_string("variable", name.c_str());
}

void math_var::fill_short_tree(bst_ptree& tree) const {
    tree.set_string("math_var", name.c_str());
}

void math_expr::fill_tree(bst_ptree& tree) const {
    tree.set_string("operation", get_str_op_math_expr());
    bst_ptree args;
    dump_array(args, expressions, false);
    tree.add_child("args", args);
}

// Without arguments nothing is written, not even the operation, whereas the full form then keeps
// "operation" and an empty "args".
void math_expr::fill_short_tree(bst_ptree& tree) const {
    if (expressions.empty()) return;
    bst_ptree args;
    dump_array(args, expressions, true);
    tree.add_child(std::string("math_") + get_str_op_math_expr(), args);
}

// The int argument is ignored. "global_const" appears only when there are constants, "formulas" in
// every dump.
std::string mission::to_string(int) const {
    bst_ptree tree;
    if (!global_consts.empty()) {
        bst_ptree constants;
        for (const auto& [name, constant] : global_consts) {
            bst_ptree one;
            // A null constant still takes an entry, an empty one.
            if (constant != nullptr) constant->fill_tree(one);
            constants.push_back(one);
        }
        tree.add_child("global_const", constants);
    }
    bst_ptree formulas;
    // formula comes before foralls. A null one is skipped, so with a single entry its position
    // does not tell which of the two it was.
    for (const std::shared_ptr<foralls_stmt>& statement : {formula, foralls}) {
        if (statement == nullptr) continue;
        bst_ptree one;
        statement->fill_tree(one);
        formulas.push_back(one);
    }
    tree.add_child("formulas", formulas);
    std::string text;
    tree.get_dump(text);
    return text;
}

} // namespace zt::enc
