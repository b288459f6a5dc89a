#include "pbl/opb_parser.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/text_forms.h"
#include "pbl/pb_config.h"

using PBL::PBConstraint;
using PBL::WeightedLit;

namespace {

// Reads one OPB text held in memory. Product variables get provisional numbers and are renumbered
// above the largest variable index of the file at the end. A failure records its line and reason.
class opb_reader {
public:
    explicit opb_reader(std::string text) : text_(std::move(text)) {}

    bool run();

    std::vector<PBConstraint> constraints;
    std::vector<WeightedLit> objective_terms;
    bool has_objective = false;
    int64_t declared_vars = 0;
    int64_t max_index = 0;
    int64_t products = 0;
    std::string error;  // "line N: reason" of a refusal

private:
    int peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : EOF; }
    int get() {
        if (pos_ >= text_.size()) return EOF;
        const char c = text_[pos_++];
        if (c == '\n') ++line_;
        return static_cast<unsigned char>(c);
    }
    static bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }
    void skip_ws() {
        while (peek() != EOF && is_space(peek())) get();
    }
    void skip_line() {
        int c;
        while ((c = get()) != EOF && c != '\n') {}
    }
    bool fail(const std::string& what) {
        error = "line " + std::to_string(line_) + ": " + what;
        PBL::log_e("c error in line " + std::to_string(line_) + ": " + what);
        return false;
    }
    // The text ends inside the statement begun in line stmt_line_.
    bool cut_off() {
        return fail("the text ends inside the statement begun in line " + std::to_string(stmt_line_) +
                    ", before its \";\": it is cut off");
    }
    // The token at the position for a message: up to the next blank, escaped, cut short.
    std::string token() const {
        size_t e = pos_;
        while (e < text_.size() && e - pos_ < 40 && !is_space(static_cast<unsigned char>(text_[e]))) ++e;
        return zt::text::visible_text(std::string_view(text_).substr(pos_, e - pos_));
    }
    bool read_int64(int64_t& out, const char* what);
    bool read_term(int64_t& coef, std::vector<int32_t>& lits);
    bool read_objective();
    bool read_constraint();
    void linearize_product(int32_t y, const std::vector<int32_t>& lits);

    std::string text_;
    size_t pos_ = 0;
    int line_ = 1;
    int stmt_line_ = 1;  // line where the statement being read starts
    // (constraint index, term index) of every product variable, for the final renumbering.
    std::vector<std::pair<size_t, size_t>> product_refs_;
    std::vector<std::pair<size_t, size_t>> pending_refs_;
};

// Optional sign, then decimal digits that a blank, ';', a sign or the end follows; false with the
// reason when there is none, it runs into other characters ("1e2", "0x1", "2.5") or it leaves
// the int64 range.
bool opb_reader::read_int64(int64_t& out, const char* what) {
    skip_ws();
    if (peek() == EOF) return cut_off();
    const size_t start = pos_;
    const std::string shown = token();
    bool neg = false;
    if (peek() == '+' || peek() == '-') neg = get() == '-';
    if (peek() == EOF) return cut_off();
    if (!zt::cform::is_digit(peek())) return fail(std::string(what) + " <" + shown + "> is not a number");
    uint64_t v = 0;
    const uint64_t limit = neg ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    bool overflow = false;
    while (peek() != EOF && zt::cform::is_digit(peek())) {
        const uint64_t d = static_cast<uint64_t>(get() - '0');
        if (v > (limit - d) / 10) overflow = true;
        else v = v * 10 + d;
    }
    const int after = peek();
    if (after != EOF && !is_space(after) && after != ';' && after != '>' && after != '<' && after != '=') {
        pos_ = start;
        return fail(std::string(what) + " <" + shown + "> is not a decimal integer (a blank ends a number)");
    }
    if (overflow) {
        fail(std::string(what) + " <" + shown + "> is beyond the 64-bit range");
        // The reader's long-standing text for such a value of a statement, which log readers look for.
        if (std::string_view(what).rfind("the header", 0) != 0)
            PBL::log_e("error after reading 64bit value. Bigger coefficients cannot be handled yet.");
        return false;
    }
    out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

// A coefficient followed by zero or more literals ("x5", "~x5").
bool opb_reader::read_term(int64_t& coef, std::vector<int32_t>& lits) {
    lits.clear();
    if (!read_int64(coef, "the coefficient")) return false;
    for (;;) {
        skip_ws();
        const size_t save = pos_;
        const int save_line = line_;
        bool negated = false;
        if (peek() == '~') {
            get();
            negated = true;
        }
        if (peek() != 'x') {
            if (negated) {
                pos_ = save;
                return fail("<" + token() + "> is not a literal (\"~\" stands before x and its index)");
            }
            pos_ = save;
            line_ = save_line;
            return true;
        }
        get();
        if (peek() == EOF) return cut_off();
        if (!zt::cform::is_digit(peek())) return fail("variable index expected after \"x\"");
        int64_t index = 0;
        while (peek() != EOF && zt::cform::is_digit(peek())) {
            index = index * 10 + (get() - '0');
            if (index > std::numeric_limits<int32_t>::max() / 2)
                return fail("variable index too large");
        }
        const int after = peek();
        if (after != EOF && !is_space(after) && after != ';' && after != '>' && after != '<' && after != '=') {
            pos_ = save;
            return fail("the literal <" + token() + "> runs into other text (a blank ends a literal)");
        }
        if (index == 0) return fail("variable index 0 is not allowed");
        if (index > declared_vars) PBL::log_e(std::to_string(index));
        if (index > max_index) max_index = index;
        lits.push_back(negated ? -static_cast<int32_t>(index) : static_cast<int32_t>(index));
    }
}

void opb_reader::linearize_product(int32_t y, const std::vector<int32_t>& lits) {
    // y <-> l1 & ... & lk, each clause in counting form (not c1 + ... + not cm <= m - 1).
    std::vector<WeightedLit> first{WeightedLit(-y, 1)};
    for (int32_t l : lits) first.emplace_back(l, 1);
    constraints.emplace_back(first, PBL::LEQ, static_cast<int64_t>(lits.size()));
    pending_refs_.emplace_back(constraints.size() - 1, 0);
    for (int32_t l : lits) {
        constraints.emplace_back(std::vector<WeightedLit>{WeightedLit(y, 1), WeightedLit(-l, 1)}, PBL::LEQ, 1);
        pending_refs_.emplace_back(constraints.size() - 1, 0);
    }
}

bool opb_reader::read_objective() {
    has_objective = true;
    objective_terms.clear();
    std::vector<int32_t> lits;
    for (;;) {
        skip_ws();
        if (peek() == ';') {
            get();
            return true;
        }
        if (peek() == EOF) return cut_off();
        int64_t coef = 0;
        if (!read_term(coef, lits)) return false;
        // A product or a constant would be dropped: the objective would be another one.
        if (lits.size() != 1) return fail("c cannot handle objective products (a term of the objective holds one literal)");
        if (coef != 0) objective_terms.emplace_back(lits[0], coef);
        skip_ws();
        const int c = peek();
        if (c == ';') {
            get();
            return true;
        }
        if (c == EOF) return cut_off();
        if (c != '+' && c != '-' && !zt::cform::is_digit(c))
            return fail("<" + token() + "> stands in the objective where a term or \";\" should");
    }
}

bool opb_reader::read_constraint() {
    std::vector<WeightedLit> terms;
    std::vector<int32_t> lits;
    pending_refs_.clear();
    stmt_line_ = line_;
    std::vector<size_t> product_terms;
    for (;;) {
        int64_t coef = 0;
        if (!read_term(coef, lits)) return false;
        if (lits.size() == 1) {
            terms.emplace_back(lits[0], coef);
        } else {
            ++products;
            const int32_t y = static_cast<int32_t>(declared_vars + products);
            linearize_product(y, lits);
            product_terms.push_back(terms.size());
            terms.emplace_back(y, coef);
        }
        skip_ws();
        const int c = peek();
        if (c == '=' || c == '>' || c == 'B') break;
        if (c == '+' || c == '-' || (c != EOF && zt::cform::is_digit(c))) continue;
        if (c == EOF) return cut_off();
        if (c == '<') return fail("the sign <" + token() + "> is none of >=, = and B");
        if (c == ';') {
            fail("the constraint ends at its \";\" without a sign (>=, =) and a bound");
            // The reader's long-standing text beside it, with the code of the character that ended it.
            PBL::log_e("Error: end of constraint line without sign (" + std::to_string(c) + ")");
            return false;
        }
        return fail("<" + token() + "> stands where a term or a sign should (a term is a number and literals xK or ~xK)");
    }
    PBL::Comparator comparator;
    const std::string sign = token();
    const int op = get();
    if (op == '>') {
        if (peek() == EOF) return cut_off();
        if (get() != '=') return fail("the sign <" + sign + "> is none of >=, = and B");
        comparator = PBL::GEQ;
    } else {
        comparator = PBL::BOTH;
    }
    // "=>", "==" and "=<" are no signs: read as "=" they would drop a character.
    if (op == '=' && (peek() == '>' || peek() == '<' || peek() == '=')) return fail("the sign <" + sign + "> is none of >=, = and B");
    int64_t first = 0, second = 0;
    if (!read_int64(first, "the bound")) return false;
    second = first;
    if (op == 'B' && !read_int64(second, "the second bound of \"B\"")) return false;
    skip_ws();
    if (peek() == EOF) return cut_off();
    if (peek() != ';') return fail("<" + token() + "> follows the bound: a constraint ends with its bound and \";\"");
    get();
    if (comparator == PBL::BOTH)
        constraints.emplace_back(terms, PBL::BOTH, first, second);
    else
        constraints.emplace_back(terms, comparator, first);
    product_refs_.insert(product_refs_.end(), pending_refs_.begin(), pending_refs_.end());
    for (size_t t : product_terms) product_refs_.emplace_back(constraints.size() - 1, t);
    return true;
}

bool opb_reader::run() {
    if (peek() != '*') return fail("no header <* #variable= V #constraint= C> begins the text");
    get();  // the leading "*" of the header line
    std::string word;
    auto read_word = [&] {
        skip_ws();
        word.clear();
        while (peek() != EOF && !is_space(peek())) word += static_cast<char>(get());
    };
    int64_t declared_constraints = 0;
    read_word();
    if (!read_int64(declared_vars, "the header's variable count") || declared_vars < 0) {
        if (error.empty()) fail("the header's variable count is negative");
        return false;
    }
    // Literals are 32-bit with room for their negation; product variables are numbered above the count.
    if (declared_vars > std::numeric_limits<int32_t>::max() / 2)
        return fail("variable count of the header out of range");
    read_word();
    if (!read_int64(declared_constraints, "the header's constraint count")) return false;
    while (peek() == ' ' || peek() == '\t') get();
    if (peek() == '#') {
        int64_t ignored = 0;
        read_word();
        if (!read_int64(ignored, "the header's product count")) return false;
        read_word();
        if (!read_int64(ignored, "the header's product size")) return false;
    }
    skip_line();
    while (peek() == '*') skip_line();
    skip_ws();
    stmt_line_ = line_;
    if (text_.compare(pos_, 4, "min:") == 0) {
        pos_ += 4;
        if (!read_objective()) return false;
    }
    int64_t statements = 0;
    for (;;) {
        skip_ws();
        if (peek() == EOF) break;
        if (peek() == '*') {
            while (peek() == '*') skip_line();
            continue;
        }
        if (!read_constraint()) return false;
        ++statements;
    }
    if (statements != declared_constraints) PBL::log_e("c warning: number of constraints header dismatch");

    // Products are numbered above both the declared count and every index the file used.
    const int64_t base = std::max(declared_vars, max_index);
    if (base > std::numeric_limits<int32_t>::max() / 2 - products) return fail("too many variables");
    const int32_t shift = static_cast<int32_t>(base - declared_vars);
    if (shift != 0) {
        for (const auto& [ci, ti] : product_refs_) {
            WeightedLit& t = constraints[ci].terms[ti];
            t.lit += t.lit > 0 ? shift : -shift;
        }
    }
    return true;
}

}  // namespace

std::vector<PBConstraint> PBParser::parseFile(const std::string& path) {
    const auto refuse = [&](failure kind, const std::string& reason) {
        ok = false;
        refusal = kind;
        error = "OPB file <" + zt::text::visible_text(path) + ">: " + reason;
        return std::vector<PBConstraint>{};
    };
    // A regular file by its size, a pipe to its end (whatever signals interrupt its reads).
    std::string text;
    const std::shared_ptr<zt::fs::i_file> in = zt::fs::service().open_read_file(path);
    const zt::fs::input_read read = in ? zt::fs::read_input_text(*in, path, text) : zt::fs::input_read::not_a_file;
    if (read == zt::fs::input_read::not_a_file) {
        PBL::log_e("error opening input file " + path);
        return refuse(failure::input, "the file cannot be opened as a text (missing, a folder or no right to read it)");
    }
    if (read == zt::fs::input_read::no_text) {
        PBL::log_e("error reading input file " + path + ": it holds no text");
        return refuse(failure::text, "it holds no text");
    }
    if (read == zt::fs::input_read::short_read) {
        PBL::log_e("error reading input file " + path + ": the text ended before the file did (a pipe's read given up)");
        return refuse(failure::input, "the text could not be read to its end (a pipe's read given up)");
    }
    // The text in its one reading of the byte-order mark, NUL padding and line ends.
    zt::text::nul_fault fault;
    if (!zt::text::normalize(text, &fault)) {
        const std::string line = zt::text::nul_refusal("OPB", path, fault);
        PBL::log_e("c " + line);
        PBL::log_e("c error during parsing .. stoped");
        refuse(failure::text, "");
        error = line;
        return {};
    }
    // A text of blanks only (none at all included) is the empty model.
    if (text.find_first_not_of(" \t\n\v\f") == std::string::npos) {
        ok = true;
        refusal = failure::none;
        error.clear();
        max_var_id = 0;
        has_objective = false;
        return {};
    }
    opb_reader reader(text);
    if (!reader.run()) {
        PBL::log_e("c error during parsing .. stoped");
        return refuse(failure::text, reader.error);
    }
    ok = true;
    refusal = failure::none;
    error.clear();
    max_var_id = std::max(reader.declared_vars, reader.max_index) + reader.products;
    has_objective = reader.has_objective;
    if (has_objective) objective = PBConstraint(reader.objective_terms, PBL::LEQ, 0);
    return std::move(reader.constraints);
}
