/*
 * Writes added and deleted clauses to a proof file, in text or binary form. The solver's entry
 * points collect the literals of one clause in a shared line buffer, then print it as an addition
 * or a deletion, which also empties the buffer for the next clause. Internal literals are
 * translated to signed external numbers on the way in, while external ones are taken as they are.
 * Without an open proof the entry points do nothing.
 */
#include "engines/rure/proof.h"

#include <cstdio>
#include <cstdlib>

#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/stdio_file.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

bool proof_t::init(const std::string& path, bool binary_form) {
    // The previous file is dropped first, so a failed open leaves no file behind rather than the
    // old one.
    file.reset();
    const zt::global_root* root = zt::global_root::s_instance;
    zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    std::shared_ptr<zt::fs::i_file> f = fs != nullptr ? fs->open_write_file(path) : nullptr;
    if (!f) {
        rlog(l_error, "init", __LINE__,
             [&path] { return zt::ssb("Failed to open proof file <%s> for writing", path).c_str(); });
        return false;
    }
    file = f;
    binary = binary_form;
    rlog(l_info, "init", __LINE__, [&] {
        return zt::ssb("Writing %s proof to <%s>", binary ? "binary" : "text", path).c_str();
    });
    return true;
}

void proof_t::import_internal_proof_literal(uint32_t lit) {
    line.push_back(solver->export_literal(lit));
    ++literals;
}

void proof_t::import_internal_proof_binary(uint32_t a, uint32_t b) {
    import_internal_proof_literal(a);
    import_internal_proof_literal(b);
}

void proof_t::import_internal_proof_literals(uint32_t n, const uint32_t* lits) {
    for (uint32_t i = 0; i < n; ++i) import_internal_proof_literal(lits[i]);
}

void proof_t::import_proof_clause(const clause& c) {
    const uint32_t n = c.size();
    for (uint32_t i = 0; i < n; ++i) import_internal_proof_literal(c.lit(i));
}

void proof_t::import_external_proof_literal(int elit) {
    line.push_back(elit);
    ++literals;
}

void proof_t::import_external_proof_literals(uint32_t n, const int* elits) {
    for (uint32_t i = 0; i < n; ++i) import_external_proof_literal(elits[i]);
}

void proof_t::print_added_proof_line() {
    ++added;
    // Only the binary form marks additions, with the byte a; in the text form a line without a
    // prefix is an addition.
    if (binary) {
        const unsigned char a = 'a';
        file->write_buf(&a, 1);
    }
    print_proof_line();
}

void proof_t::print_delete_proof_line() {
    ++deleted;
    // The text form needs a space after the d to part it from the first literal; the binary form
    // has the bare byte.
    const char* head = binary ? "d" : "d ";
    file->write_buf(head, binary ? 1 : 2);
    print_proof_line();
}

void proof_t::print_proof_line() {
    ++lines;
    if (binary) print_binary_proof_line();
    else print_non_binary_proof_line();
    // Clearing here lets the next clause start from an empty buffer, which every entry point
    // relies on.
    line.clear();
    if (solver->debug_mode) file->flush();
}

void proof_t::print_binary_proof_line() {
    bytes_.clear();
    for (const int e : line) {
        const uint64_t magnitude = static_cast<uint64_t>(std::llabs(static_cast<long long>(e)));
        // The sign goes into the lowest bit, then the number is written in groups of 7 bits,
        // lowest first, with the top bit set on all but the last byte. Literal -63 becomes 127 and
        // takes one byte; 64 becomes 128 and takes the bytes 128 and 1.
        uint64_t x = 2 * magnitude + (e < 0 ? 1 : 0);
        while (x >= 128) {
            bytes_.push_back(static_cast<unsigned char>((x & 127) | 128));
            x >>= 7;
        }
        bytes_.push_back(static_cast<unsigned char>(x));
    }
    // A zero byte ends the clause; no nonzero literal produces one, since its continuation bytes
    // have the top bit set and its last byte is not zero.
    bytes_.push_back(0);
    file->write_buf(bytes_.data(), bytes_.size());
}

void proof_t::print_non_binary_proof_line() {
    text_.clear();
    // The longest 32-bit value, -2147483648, needs 11 characters, plus the space and the
    // terminator, so 16 are enough.
    char number[16];
    for (const int e : line) {
        const int n = std::snprintf(number, sizeof(number), "%d ", e);
        text_.append(number, static_cast<size_t>(n));
    }
    text_ += "0\n";
    file->write_buf(text_.data(), text_.size());
}

void proof_t::close() {
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<int>().swap(line);
    if (file) file->close();
    file.reset();
}

uint64_t proof_t::file_size() const {
    return file ? file->get_file_size() : 0;
}

// ---- the instance's proof entry points ------------------------------------------------------------

namespace {
inline proof_t* open_writer(const std::shared_ptr<proof_t>& p) {
    return p && p->is_open() ? p.get() : nullptr;
}
} // namespace

void rure_solver::zevodo_add_empty_to_proof() {
    // Nothing is imported, so the line holds only its terminator: the empty clause, which states
    // that the formula is unsatisfiable.
    if (proof_t* p = open_writer(proof)) p->print_added_proof_line();
}

void rure_solver::zevodo_add_unit_to_proof(uint32_t lit) {
    if (proof_t* p = open_writer(proof)) {
        p->import_internal_proof_literal(lit);
        p->print_added_proof_line();
    }
}

void rure_solver::zevodo_add_binary_to_proof(uint32_t a, uint32_t b) {
    if (proof_t* p = open_writer(proof)) {
        p->import_internal_proof_binary(a, b);
        p->print_added_proof_line();
    }
}

void rure_solver::zevodo_add_lits_to_proof(uint32_t n, const uint32_t* lits) {
    if (proof_t* p = open_writer(proof)) {
        p->import_internal_proof_literals(n, lits);
        p->print_added_proof_line();
    }
}

void rure_solver::zevodo_add_clause_to_proof(const clause* c) {
    if (proof_t* p = open_writer(proof)) {
        p->import_proof_clause(*c);
        p->print_added_proof_line();
    }
}

void rure_solver::zevodo_delete_binary_from_proof(uint32_t a, uint32_t b) {
    if (proof_t* p = open_writer(proof)) {
        p->import_internal_proof_binary(a, b);
        p->print_delete_proof_line();
    }
}

void rure_solver::zevodo_delete_clause_from_proof(const clause* c) {
    if (proof_t* p = open_writer(proof)) {
        p->import_proof_clause(*c);
        p->print_delete_proof_line();
    }
}

void rure_solver::zevodo_delete_internal_from_proof(uint32_t n, const uint32_t* lits) {
    if (proof_t* p = open_writer(proof)) {
        p->import_internal_proof_literals(n, lits);
        p->print_delete_proof_line();
    }
}

void rure_solver::zevodo_delete_external_from_proof(uint32_t n, const int* elits) {
    if (proof_t* p = open_writer(proof)) {
        p->import_external_proof_literals(n, elits);
        p->print_delete_proof_line();
    }
}

// Records a clause losing the literal remove, and with it the literals that are false at the root;
// keep stays even if it is one of those. For literals 2, 4, 6 with remove = 4 and 6 false at level
// 0, the added line holds just 2, or 2 and 6 if keep = 6.
void rure_solver::zevodo_shrink_clause_in_proof(const clause& c, uint32_t remove, uint32_t keep) {
    proof_t* p = open_writer(proof);
    if (p == nullptr) return;
    const uint32_t n = c.size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = c.lit(i);
        if (l == remove) continue;
        if (l != keep && values[l] < 0 && var_level(l) == 0) continue;
        p->import_internal_proof_literal(l);
    }
    // The shorter clause is added before the old one is deleted, because a checker needs the old
    // clause to derive the new one.
    p->print_added_proof_line();
    p->import_proof_clause(c);
    p->print_delete_proof_line();
}

void rure_solver::zevodo_release_proof() {
    // With proof_mode off, an existing writer is left open and in place.
    if (!proof_mode || !proof) return;
    proof->close();
    proof.reset();
}

void rure_solver::zevodo_print_proof_statistics(bool verbose) const {
    // Reads the writer's counters and file size, so it has to run before the proof is released;
    // afterwards it prints nothing.
    if (!proof || quiet_mode) return;
    print_section("proof");
    const proof_t& p = *proof;
    stats.print_stat_param("proof_added", p.added, p.lines, "%", "per line");
    stats.print_stat_param("proof_bytes", p.file_size(), uint64_t(100) << 20, "MB", "");
    stats.print_stat_param("proof_deleted", p.deleted, p.lines, "%", "per line");
    if (verbose) {
        stats.print_stat_param("proof_lines", p.lines, p.lines, "%", "");
        stats.print_stat_param("proof_literals", p.literals, 100 * p.lines, "", "per line");
    }
}

} // namespace rure
