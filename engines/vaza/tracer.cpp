// Proof file writer: DRAT, LRAT and FRAT as text or binary, VeriPB as text.
#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/static_string.h"
#include "engines/vaza/proof_observers.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <cinttypes>
#include <cstdio>

namespace vaza {

namespace {

// The result must fit in 31 characters, because n is the length of the full text even when the
// buffer cuts it off. The longest use is the UNSAT conclusion: 19 characters, a ten-digit id and 2
// more make exactly 31. The format must take one long long.
void append_format(std::string& out, const char* format, long long value) {
    char buffer[32];
    const int n = zt::cform::snprintf(buffer, sizeof buffer, format, value);
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
}

} // namespace

// The format switches are read from the parameters once, here. After a failure file is null, and
// later events log a warning and return.
bool Tracer::init(const std::string& name, bool lrat_chains) {
    path = name;
    if (name.empty()) {
        log_line(log_warning, "init", __LINE__, [] { return "File name for Tracer is empty."; });
        file.reset();
        return false;
    }
    binary = param_bool(vaza_param::binary_mode);
    lrat = lrat_chains;
    frat = param_bool(vaza_param::lrat_frat);
    veripb = param_bool(vaza_param::lrat_veri_pb);
    file = zt::fs::refuse_nul_path("init", name) ? nullptr : zt::fs::service().open_write_file(name);
    if (file && !file->is_open()) file.reset();
    if (!file) {
        log_line(log_warning, "init", __LINE__,
                 [this] { return zt::ssb("Unable to create file: <%s>", path.c_str()).c_str(); });
        return false;
    }
    return true;
}

// Returns true only for an open file. The message needs one %s, which receives the path.
bool Tracer::has_file(const char* function, const char* message) {
    if (file && file->is_open()) return true;
    // A closed trace is finished: the events that follow (the binary clauses freed with the core)
    // belong to no file.
    if (file) return false;
    log_line(log_warning, function, __LINE__, [this, message] { return zt::ssb(message, path.c_str()).c_str(); });
    return false;
}

void Tracer::put(const std::string& text) {
    if (!text.empty()) file->write_buf(text.data(), text.size());
}

// Seven bits at a time, least significant group first, the top bit set on all but the last byte.
void Tracer::put_number(uint64_t n) {
    // For example, 300 becomes the bytes AC 02: the low seven bits, 44, with the top bit set, then
    // 2.
    while (n > 0x7f) {
        piece.push_back(static_cast<char>((n & 0x7f) | 0x80));
        n >>= 7;
    }
    piece.push_back(static_cast<char>(n));
}

void Tracer::put_lit(int lit) {
    if (!binary || !file) {
        log_line(log_warning, "put_lit", __LINE__, [this] {
            return zt::ssb("Tracer is not in binary mode or file not found. File: <%s>", path.c_str())
                .c_str();
        });
        return;
    }
    // 5 becomes 10 and -5 becomes 11. Literals thus start at 2, which leaves the zero byte free to
    // end a record. Widening before the negation keeps INT_MIN in range.
    put_number(lit < 0 ? 2ull * static_cast<uint64_t>(-static_cast<int64_t>(lit)) + 1
                       : 2ull * static_cast<uint64_t>(lit));
}

void Tracer::drat_record(char type, const raw_clause& c) {
    piece.clear();
    if (binary) {
        piece.push_back(type);
        for (const int lit : c.literals) put_lit(lit);
        piece.push_back('\0');
    } else {
        // Text additions carry no letter: (1 -2) is written "1 -2 0" and its deletion "d 1 -2 0".
        if (type == 'd') piece += "d ";
        for (const int lit : c.literals) append_format(piece, "%lld ", lit);
        piece += "0\n";
    }
    put(piece);
}

// Type 0 leaves the letter out of a text record, as lrat_add needs; a binary record gets the type
// byte in any case.
void Tracer::id_record(char type, const raw_clause& c) {
    piece.clear();
    if (binary) {
        piece.push_back(type);
        put_number(c.id);
        for (const int lit : c.literals) put_lit(lit);
        piece.push_back('\0');
    } else {
        if (type) {
            piece.push_back(type);
            piece.push_back(' ');
        }
        append_format(piece, "%lld  ", c.id);
        for (const int lit : c.literals) append_format(piece, "%lld ", lit);
        piece += "0\n";
    }
    put(piece);
}

// The chain belongs to the addition record written just before it, so nothing may come between
// them. Binary ids are doubled like positive literals: id 7 is encoded as 14.
void Tracer::frat_chain(const lrat_ids& chain) {
    piece.clear();
    if (binary) {
        piece.push_back('l');
        for (const unsigned id : chain) put_number(2ull * id);
        piece.push_back('\0');
    } else {
        piece += "  l ";
        for (const unsigned id : chain) append_format(piece, "%lld  ", id);
        piece += "0\n";
    }
    put(piece);
}

void Tracer::lrat_flush_deletions() {
    if (pending_deletions.empty()) return;
    piece.clear();
    if (binary) {
        piece.push_back('d');
        for (const unsigned id : pending_deletions) put_number(2ull * id);
        piece.push_back('\0');
    } else {
        append_format(piece, "%lld  ", latest_id);
        piece += "d ";
        for (const unsigned id : pending_deletions) append_format(piece, "%lld  ", id);
        piece += "0\n";
    }
    put(piece);
    pending_deletions.clear();
}

void Tracer::lrat_add(const raw_clause& c, const lrat_ids& chain) {
    // Must run before latest_id moves on, because a text deletion line starts with the id of the
    // preceding addition: adding 9 after 8 with 3 pending writes "8  d 3  0" and then the line for
    // 9.
    lrat_flush_deletions();
    latest_id = c.id;
    if (binary) {
        piece.clear();
        piece.push_back('a');
        put_number(c.id);
        for (const int lit : c.literals) put_lit(lit);
        piece.push_back('\0');
        for (const unsigned id : chain) put_number(2ull * id);
        piece.push_back('\0');
        put(piece);
        return;
    }
    id_record(0, c);
    piece.clear();
    for (const unsigned id : chain) append_format(piece, "%lld ", id);
    piece += "0\n";
    put(piece);
}

void Tracer::veripb_add(const raw_clause& c, const lrat_ids& chain) {
    piece = "pol ";
    if (!chain.empty()) {
        // Works from the last chain entry back to the first: {3, 5, 8} yields "pol 8 5  + s 3  +
        // s".
        append_format(piece, "%lld", chain.back());
        for (size_t k = chain.size() - 1; k-- > 0;) append_format(piece, " %lld  + s", chain[k]);
    }
    // Writes the clause as a sum that is at least 1, with ~ for negation: (2 -3) becomes "1 x2 1
    // ~x3 >= 1 ;".
    piece += "\ne -1 ";
    for (const int lit : c.literals) {
        piece += "1 ";
        if (lit < 0) piece += '~';
        append_format(piece, "x%lld ", lit < 0 ? -static_cast<long long>(lit) : lit);
    }
    piece += ">= 1 ;\n";
    put(piece);
}

void Tracer::veripb_footer() {
    piece = "output NONE\n";
    if (refuted) append_format(piece, "conclusion UNSAT : %lld \n", empty_clause_id);
    else piece += "conclusion NONE\n";
    piece += "end pseudo-Boolean proof\n";
    put(piece);
    footer_written = true;
}

bool Tracer::add_original_clause(const raw_clause& c) {
    if (!has_file("add_original_clause", "Tracer file not found. File: <%s>")) return false;
    // Only FRAT records original clauses; for the other formats the call just reports whether the
    // file is open.
    if (frat) id_record('o', c);
    return true;
}

bool Tracer::add_derived_clause(const raw_clause& c) {
    if (!has_file("add_derived_clause", "Tracer file not found. File: <%s>")) return false;
    if (frat) id_record('a', c);
    else drat_record('a', c);
    flushed = false;
    return true;
}

bool Tracer::add_derived_clause(const raw_clause& c, const lrat_ids& chain) {
    if (!has_file("add_derived_clause", "Tracer file not found. File: <%s>")) return false;
    // Only the first empty clause is recorded. The VeriPB conclusion cites its id unless
    // veripb_finalize_proof supplies another.
    if (c.literals.empty() && !refuted) {
        refuted = true;
        empty_clause_id = c.id;
    }
    // The switches have a fixed priority: veripb, then frat, then lrat. With none set the record
    // is DRAT and the chain goes unused.
    if (veripb) {
        veripb_add(c, chain);
    } else if (frat) {
        id_record('a', c);
        frat_chain(chain);
    } else if (lrat) {
        lrat_add(c, chain);
    } else {
        drat_record('a', c);
    }
    flushed = false;
    return true;
}

bool Tracer::delete_clause(const raw_clause& c) {
    if (!has_file("delete_clause", "Tracer file not found. File: <%s>")) return false;
    if (veripb) {
        piece.clear();
        append_format(piece, "del id %lld\n", c.id);
        put(piece);
    } else if (frat) {
        id_record('d', c);
    } else if (lrat) {
        // Held back until the next lrat_add, which writes all pending ids as one record.
        pending_deletions.push_back(c.id);
    } else {
        drat_record('d', c);
    }
    flushed = false;
    return true;
}

bool Tracer::finalize_clause(const raw_clause& c) {
    if (!has_file("finalize_clause", "Tracer file for finalizing not found. File: <%s>")) return false;
    if (frat) id_record('f', c);
    return true;
}

void Tracer::set_first_id(unsigned id) {
    latest_id = id;
    if (!has_file("set_first_id", "Tracer file for set_first not found. File: <%s>")) return;
    if (!veripb) return;
    piece = "pseudo-Boolean proof version 2.0\n";
    append_format(piece, "f %lld\n", id);
    put(piece);
}

// Id 0 keeps the id recorded with the empty clause. Without a recorded empty clause nothing is
// written here, and close adds a footer that concludes NONE.
void Tracer::veripb_finalize_proof(unsigned id) {
    if (!file || !veripb || footer_written || !refuted) return;
    if (id != 0) empty_clause_id = id;
    veripb_footer();
}

void Tracer::flush() {
    if (flushed) return;
    if (!has_file("flush", "Tracer file not found (flush). File: <%s>")) return;
    file->flush();
    flushed = true;
}

void Tracer::close() {
    // The footer has to be written while the file is still open; footer_written keeps it from
    // appearing twice when the proof was already finalized.
    if (file && file->is_open() && veripb && !footer_written) veripb_footer();
    if (!flushed) flush();
    if (!has_file("close", "Tracer file not found (close). File: <%s>")) return;
    file->close();
}

} // namespace vaza
