// Debug dump of an instance's state into the log: counts, import and map tables, extension stack,
// trail with reasons, values and binary clauses. Lines are cut at 2042 characters.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/c_locale.h"
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// Writes the solver's state to the debug log one entry per line, without changing it. The entry
// point prints a summary and then calls the section printers in turn; each builds a line from
// pieces and writes it when complete. Literals, binaries and clauses share the same text helpers,
// so a literal looks alike in the trail and the binary sections. The queue and arena sections only
// walk their structures.
constexpr size_t line_capacity = 2042;

// One dump line: pieces appended up to the line's capacity.
class dump_line {
public:
    // The formatted piece has to fit the 156-byte buffer including its terminator, so long texts
    // such as clauses go through append instead.
    template <class... A> void add(const char* format, A... args) {
        char piece[156];
        zt::cform::snprintf(piece, sizeof(piece), format, args...);
        append(piece);
    }
    void append(const std::string& text) {
        if (text_.size() >= line_capacity) return;
        // With 2040 characters already stored, a piece of five contributes its first two and later
        // pieces are dropped.
        text_.append(text, 0, line_capacity - text_.size());
    }
    void write() const {
        rlog(l_debug, "dump_all", __LINE__, [this] { return text_.c_str(); });
    }

private:
    std::string text_;
};

} // namespace

// Shows the internal literal, its exported number and, if assigned, level and value. Literal 6
// exported as 4 and true at level 2 gives 6(4)@2=1.
std::string rure_solver::dump_literal(uint32_t lit) const {
    char text[156];
    const int e = export_literal(lit);
    int n = std::snprintf(text, sizeof(text), "%u(%d)", lit, e);
    if (lit < values.size() && values[lit] != 0 && n > 0) {
        // Continues right after the n characters already written, with the remaining buffer size
        // as the bound.
        std::snprintf(text + n, sizeof(text) - size_t(n), "@%u=%d", var_level(lit), int(values[lit]));
    }
    return text;
}

std::string rure_solver::dump_binary(uint32_t lit, uint32_t other) const {
    return "binary clause { " + dump_literal(lit) + " " + dump_literal(other) + " }";
}

std::string rure_solver::dump_clause(const clause* c) const {
    std::string text = clause_to_string(c);
    for (uint32_t i = 0; i < c->size(); ++i) text += " " + dump_literal(c->lit(i));
    return text;
}

std::string rure_solver::dump_ref(uint32_t ref) const {
    const clause* c = zevodo_dereference_clause(ref);
    // A reference that yields no clause gives an empty text, so the caller can still finish its
    // line.
    return c == nullptr ? std::string() : dump_clause(c);
}

void rure_solver::dump_all() const {
    // Needs both debug mode and an enabled debug log level; otherwise none of the tables is
    // walked.
    if (!debug_mode || !rlog_enabled(l_debug)) return;
    print_section("dump");
    dump_line summary;
    summary.add("vars = %u, ", vars);
    summary.add("size = %u, ", size);
    summary.add("level = %u, ", level);
    summary.add("active = %u, ", active);
    summary.add("assigned = %u, ", vars - unassigned);
    summary.add("unassigned = %u ", unassigned);
    summary.write();
    dump_import();
    dump_export();
    if (compacting) dump_map();
    dump_etrail();
    dump_extend();
    dump_trail();
    if (!stable || !scores) dump_queue();
    dump_values();
    dump_binaries();
    dump_clauses();
    dump_extend();
}

void rure_solver::dump_import() const {
    // Starts at 1 because external variables are signed numbers and 0 has no sign.
    for (uint32_t e = 1; e < imports.size(); ++e) {
        dump_line line;
        line.add("     import[%u] = ", e);
        const import_t entry = imports[e];
        if (!entry.imported()) {
            line.add("%s", "undefined");
        } else if (entry.eliminated()) {
            // For an eliminated entry the stored number is a slot in eliminated_values, not an
            // internal literal, so it must not be used to index values.
            const uint32_t slot = entry.lit();
            line.add("eliminated[%u]", slot);
            if (slot < eliminated_values.size() && eliminated_values[slot] != 0)
                line.add(" (assigned to %d)", int(eliminated_values[slot]));
        } else {
            line.add("%u ", entry.lit());
        }
        line.write();
    }
}

// Follows each internal variable to its external number and back through the import table, which
// makes a disagreement between the two visible. If variable 4 exports to -5 and import 5 holds
// literal 9, the sign flips the low bit and the line ends in 8, the starting literal.
void rure_solver::dump_map() const {
    bool first_unit = true;
    for (uint32_t v = 0; v < export_lits.size(); ++v) {
        dump_line line;
        const int x = export_lits[v];
        line.add("     map[%u] -> %d", 2 * v, x);
        const uint32_t e = static_cast<uint32_t>(std::abs(x));
        if (x != 0 && e < imports.size()) {
            const import_t entry = imports[e];
            if (entry.eliminated()) line.add(" -> eliminated[%u]", entry.lit());
            else line.add(" -> %u", x < 0 ? entry.lit() ^ 1u : entry.lit());
        }
        // Root-level units are flagged, the first with # and later ones with *. The 64-bit product
        // keeps 2 * v from wrapping.
        if (2ull * v < values.size() && values[2 * v] != 0 && v < assigned.size() && assigned[v].level() == 0) {
            line.add("%s", first_unit ? " #" : " *");
            first_unit = false;
        }
        line.write();
    }
}

// An entry starts at a blocking literal and runs up to the next one. Blocking 3 followed by -1 and
// 2, then blocking -4, prints "extend[0] 3 : -1 2" and "extend[3] -4".
void rure_solver::dump_extend() const {
    size_t i = 0;
    while (i < extension_stack.size()) {
        dump_line line;
        line.add("extend[%zu] %d", i, extension_stack[i].lit());
        // Starting at i + 1 takes the first literal whatever its flag, so the outer loop moves
        // forward on every turn.
        size_t j = i + 1;
        if (j < extension_stack.size() && !extension_stack[j].blocking()) line.add("%s", " :");
        for (; j < extension_stack.size() && !extension_stack[j].blocking(); ++j) line.add(" %d", extension_stack[j].lit());
        line.write();
        i = j;
    }
}

void rure_solver::dump_trail() const {
    // The dereference of a reason logs its own errors; the trail line is written in any case.
    uint32_t s = 0;
    for (uint32_t l = 0; l <= level; ++l) {
        // A frame ends where the next one starts, and the top frame ends with the trail. If frame
        // 1 starts at 3 and the trail holds 5 literals, frame 0 covers 0..2 and frame 1 covers
        // 3..4.
        const uint32_t t = l < level && l + 1 < frames.size() ? frames[l + 1].trail_start
                                                            : static_cast<uint32_t>(trail.size());
        // Empty frames are handled apart because t - 1 below would wrap around for t = 0.
        if (s >= t) {
            dump_line line;
            line.add("frame[%u] has no assignments. ", l);
            line.write();
            s = t;
            continue;
        }
        dump_line header;
        header.add("frame[%u] has <%u> assignments. ", l, t - s);
        header.add("block[%u] = trail[%u..%u]", l, s, t - 1);
        header.write();
        for (uint32_t i = s; i < t; ++i) {
            const uint32_t lit = trail[i];
            const assigned_t& a = assigned[lit >> 1];
            dump_line line;
            line.add("     trail[%u] ", i);
            line.append(dump_literal(lit));
            // A literal may sit in a later frame than the level it was assigned at, so position on
            // the trail does not prove its level.
            if (a.level() < l) line.add("%s", " out-of-order");
            if (a.level() == 0) {
                line.add("%s", " UNIT. ");
            } else {
                line.add("%s", " ");
                // The binary test comes first, because for a binary reason the stored number is
                // the other literal and not a clause reference.
                if (a.binary()) line.append(dump_binary(lit, a.reason()));
                else if (a.reason() == INVALID_REF) line.add("%s", "DECISION. ");
                else
                    line.append(dump_ref(a.reason()));
            }
            line.write();
        }
        s = t;
    }
}

void rure_solver::dump_queue() const {
    // Walks the queue only; the section writes no line.
    uint32_t steps = 0;
    // The step bound ends the walk after at most vars + 1 links, even if the links form a cycle.
    for (uint32_t idx = queue.first; idx != INVALID_IDX && idx < links.size() && steps <= vars; idx = links[idx].next)
        ++steps;
}

void rure_solver::dump_values() const {
    for (uint32_t v = 0; v < vars; ++v) {
        dump_line line;
        line.add("     val[%u] = ", 2 * v);
        const int8_t x = 2ull * v < values.size() ? values[2 * v] : 0;
        if (x != 0) line.add("%d ", int(x));
        else line.add("%s", "unassigned. ");
        line.write();
    }
}

void rure_solver::dump_binaries() const {
    for (uint32_t lit = 0; lit < 2 * vars && lit < watches.size(); ++lit) {
        const watch_block& block = watches[lit];
        dump_line line;
        bool any = false;
        for (uint64_t i = 0; i < block.size;) {
            const watch_unit& w = watch_stack.get(block.begin_index + i);
            if (w.binary()) {
                const uint32_t other = w.value();
                // Each binary is in two lists and is printed from that of its smaller literal.
                if (other >= lit) {
                    line.add("%s", w.redundant() ? "redundant " : "irredundant ");
                    line.append(dump_binary(lit, other));
                    line.add("%s", ", ");
                    any = true;
                }
                ++i;
            } else {
                // A large entry is two units long while watching and one in dense mode; a wrong
                // step would read half an entry as a watch.
                i += watching ? 2 : 1;
            }
        }
        if (any) line.write();
    }
}

void rure_solver::dump_clauses() const {
    // Walks the arena only; the section writes no line.
    uint64_t at = 0;
    while (at < arena.size()) {
        const auto* c = reinterpret_cast<const clause*>(arena.data() + at);
        const uint64_t words = footprint_bytes(c) / 16;
        // Positions count units of 16 bytes, so a 48-byte clause advances by 3. The minimum step
        // of 1 keeps a zero footprint from looping forever.
        at += words == 0 ? 1 : words;
    }
}

// Prints the raw watch stack across list borders, with ~ for a free unit. The whole stack shares
// one line, so a large one is cut at the line capacity.
void rure_solver::dump_vectors() const {
    dump_line line;
    line.add("vectors.size = %zu, ", watch_stack.units());
    line.add("vectors.capacity = %zu, ", watch_stack.capacity());
    line.add("vectors.usable = %zu", watch_stack.usable);
    for (uint64_t i = 0; i < watch_stack.units(); ++i) {
        const watch_unit& w = watch_stack.get(i);
        if (w.is_free()) line.add("%s", " ~");
        else line.append(" " + w.to_string());
    }
    line.write();
}

} // namespace rure
