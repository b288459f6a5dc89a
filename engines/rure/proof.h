#pragma once
// DRAT proof writer of one solver instance: one added line per derived clause and one deletion line
// per dropped clause, in text ("1 -2 0", "d 1 -2 0") or binary form ('a' / 'd', literals as
// 2|e| + sign in little-endian base-128 groups, closing 0 byte). Literals are written as external
// DIMACS literals, mapped through the owner's export table.
//
// Owned by its instance (shared pointer, sole owner) and used only on the instance's thread. A
// writer without an open file accepts every call and writes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::fs {
class i_file;
}

namespace rure {

class rure_solver;
struct clause;

class proof_t {
public:
    explicit proof_t(rure_solver* owner) : solver(owner) {}
    // Opens `path` for writing through the file service (replacing an open file); logs "Failed to
    // open proof file <%s> for writing" and returns false when no file can be opened.
    bool init(const std::string& path, bool binary_form);
    bool is_open() const { return file != nullptr; }
    bool is_binary() const { return binary; }

    // Line assembly: each appended literal counts in `literals`.
    void import_internal_proof_literal(uint32_t lit);
    void import_internal_proof_binary(uint32_t a, uint32_t b);
    void import_internal_proof_literals(uint32_t n, const uint32_t* lits);
    void import_proof_clause(const clause& c);
    void import_external_proof_literal(int elit);
    void import_external_proof_literals(uint32_t n, const int* elits);
    void print_added_proof_line();
    void print_delete_proof_line();
    // Empties the line, closes the file and drops it.
    void close();
    uint64_t file_size() const;

    rure_solver* solver;
    std::shared_ptr<zt::fs::i_file> file;
    bool binary = true;
    uint64_t added = 0;
    uint64_t deleted = 0;
    uint64_t lines = 0;
    uint64_t literals = 0;
    std::vector<int> line;

private:
    void print_proof_line();
    void print_binary_proof_line();
    void print_non_binary_proof_line();

    std::vector<unsigned char> bytes_;
    std::string text_;
};

} // namespace rure
