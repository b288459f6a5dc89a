/*
 * Turns a proof file into drat_line records and replays them against a formula with a propagator
 * that watches two literals per clause. The bytes from read_file go to parse_text or parse_binary,
 * and the resulting lines to run of a drat_checker built from the input clauses. There a lemma is
 * tested by implied before add stores it, so it cannot support itself. Assignments start afresh
 * for each lemma, while the watch lists carry over. A deleted clause keeps its index and is only
 * marked dead.
 */
#pragma once
// An independent forward DRAT checker for the RURE proof tests: text and binary proof lines parsed
// from a file, every added lemma checked by reverse unit propagation over the clauses present
// before it, deletions removing one matching copy.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/rure/rure_test_support.h"

namespace rure_test {

using bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty result, the same as an empty proof.
inline bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string as_text(const bytes& b) {
    return std::string(b.begin(), b.end());
}

// ---- an independent DRAT checker --------------------------------------------------------------

struct drat_line {
    bool deletion = false;
    std::vector<int> lits;
};

// A proof line ends at its 0; newlines only separate tokens, and literals after the last 0 are
// dropped. Text that is not a number makes std::stoi throw.
inline std::vector<drat_line> parse_text(const bytes& data) {
    std::vector<drat_line> out;
    drat_line cur;
    const std::string text = as_text(data);
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == ' ' || ch == '\n') {
            ++i;
            continue;
        }
        if (ch == 'd') {
            cur.deletion = true;
            ++i;
            continue;
        }
        size_t used = 0;
        // The substring bounds the copy made for each number, and used tells how many characters
        // std::stoi consumed: 3 for "-12 0".
        const int v = std::stoi(text.substr(i, 16), &used);
        i += used;
        if (v == 0) {
            out.push_back(cur);
            cur = drat_line();
        } else {
            cur.lits.push_back(v);
        }
    }
    return out;
}

// Binary lines: 'a' or 'd', then 2|e| + sign in base-128 groups, then 0. False on a malformed stream.
inline bool parse_binary(const bytes& data, std::vector<drat_line>& out) {
    size_t i = 0;
    while (i < data.size()) {
        drat_line cur;
        if (data[i] != 'a' && data[i] != 'd') return false;
        cur.deletion = data[i++] == 'd';
        for (;;) {
            uint64_t x = 0;
            int shift = 0;
            for (;;) {
                // At most six groups are read for one number. For example, the bytes 128 and 1
                // give 0 + (1 << 7) = 128, which is literal 64, and the single byte 7 is literal
                // -3.
                if (i >= data.size() || shift > 35) return false;
                const unsigned char b = data[i++];
                x |= uint64_t(b & 127) << shift;
                shift += 7;
                if ((b & 128) == 0) break;
            }
            if (x == 0) break;
            const int v = static_cast<int>(x >> 1);
            cur.lits.push_back((x & 1) ? -v : v);
        }
        out.push_back(cur);
    }
    return true;
}

// Forward DRAT check: every added line must follow by unit propagation from the clauses present
// before it; a deletion removes one matching copy.
class drat_checker {
public:
    // Input clauses are added without a check, as the premises of the proof.
    explicit drat_checker(const cnf& f) {
        for (const auto& c : f) add(c);
    }

    // False at the first added line that does not follow; `empty_added` tells whether the empty
    // clause was added (and checked).
    bool run(const std::vector<drat_line>& proof, bool& empty_added) {
        empty_added = false;
        for (const drat_line& l : proof) {
            // A deletion needs no check, since with fewer clauses nothing new can be derived.
            if (l.deletion) {
                remove(l.lits);
                continue;
            }
            if (!implied(l.lits)) return false;
            if (l.lits.empty()) empty_added = true;
            add(l.lits);
        }
        return true;
    }

private:
    // Maps a literal to its index in watches_: 3 becomes 6 and -3 becomes 7.
    static size_t code(int l) { return 2 * static_cast<size_t>(std::abs(l)) + (l < 0 ? 1 : 0); }
    int8_t value(int l) const {
        const size_t v = static_cast<size_t>(std::abs(l));
        if (v >= val_.size()) return 0;
        return l > 0 ? val_[v] : static_cast<int8_t>(-val_[v]);
    }
    // Makes room for the variable in both tables. It must run before assign or propagate meets the
    // literal, because those index without a bounds check.
    void grow(int l) {
        const size_t v = static_cast<size_t>(std::abs(l));
        if (v >= val_.size()) val_.resize(v + 1, 0);
        if (code(-static_cast<int>(v)) >= watches_.size()) watches_.resize(code(-static_cast<int>(v)) + 1);
    }
    void add(std::vector<int> lits) {
        // Sorting and removing repeats gives one key for equal clauses and keeps both watches from
        // landing on the same literal.
        std::sort(lits.begin(), lits.end());
        lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
        for (const int l : lits) grow(l);
        const size_t id = clauses_.size();
        clauses_.push_back(lits);
        alive_.push_back(true);
        // The map holds its own sorted copy, because propagation reorders the literals in clauses_
        // and a deletion could not be matched against those.
        by_content_.emplace(lits, id);
        if (lits.empty()) has_empty_ = true;
        else if (lits.size() == 1) units_.push_back(id);
        else {
            watches_[code(lits[0])].push_back(id);
            watches_[code(lits[1])].push_back(id);
        }
    }
    void remove(std::vector<int> lits) {
        std::sort(lits.begin(), lits.end());
        lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
        const auto it = by_content_.find(lits);
        if (it == by_content_.end()) return;  // deleting what is not there changes nothing
        alive_[it->second] = false;
        by_content_.erase(it);
    }
    void assign(int l) {
        val_[static_cast<size_t>(std::abs(l))] = l > 0 ? 1 : -1;
        trail_.push_back(l);
    }
    // Unit propagation of the trail; true on a conflict.
    bool propagate() {
        for (size_t head = 0; head < trail_.size(); ++head) {
            const int falsified = -trail_[head];
            std::vector<size_t>& ws = watches_[code(falsified)];
            size_t j = 0;
            bool conflict = false;
            for (size_t i = 0; i < ws.size(); ++i) {
                const size_t id = ws[i];
                // Dead clauses leave a watch list here, the next time the list is visited, so
                // remove does not have to search the lists.
                if (!alive_[id]) continue;
                // After a conflict the remaining live watches are still copied down, as the lists
                // are used again for later lemmas.
                if (conflict) {
                    ws[j++] = id;
                    continue;
                }
                std::vector<int>& c = clauses_[id];
                // Puts the false literal in position 1, so that c[0] is the other watch and the
                // one to be assigned if no replacement is found.
                if (c[0] == falsified) std::swap(c[0], c[1]);
                if (value(c[0]) > 0) {
                    ws[j++] = id;
                    continue;
                }
                size_t k = 2;
                while (k < c.size() && value(c[k]) < 0) ++k;
                if (k < c.size()) {
                    std::swap(c[1], c[k]);
                    // The new watch is not false, so it belongs to a different list and ws stays
                    // valid during the push.
                    watches_[code(c[1])].push_back(id);
                    continue;
                }
                ws[j++] = id;
                if (value(c[0]) < 0) conflict = true;
                else assign(c[0]);
            }
            ws.resize(j);
            if (conflict) return true;
        }
        return false;
    }
    bool implied(const std::vector<int>& lemma) {
        for (const int l : lemma) grow(l);
        // Assumes the negation of the lemma and looks for a conflict. With (1 2) and (-1 2), the
        // lemma (2) assigns -2; the first clause then forces 1 and the second has no literal left,
        // so the lemma follows.
        std::fill(val_.begin(), val_.end(), 0);
        trail_.clear();
        bool conflict = has_empty_;
        // Unit clauses have no watches, so they must be put on the trail here.
        for (const size_t id : units_) {
            if (conflict || !alive_[id]) continue;
            const int u = clauses_[id][0];
            if (value(u) < 0) conflict = true;
            else if (value(u) == 0) assign(u);
        }
        for (const int l : lemma) {
            if (conflict) break;
            if (value(l) > 0) conflict = true;  // the lemma holds a literal implied at the root
            else if (value(l) == 0) assign(-l);
        }
        return conflict || propagate();
    }

    std::vector<std::vector<int>> clauses_;
    std::vector<bool> alive_;
    std::multimap<std::vector<int>, size_t> by_content_;
    std::vector<std::vector<size_t>> watches_;
    std::vector<size_t> units_;
    std::vector<int8_t> val_;
    std::vector<int> trail_;
    bool has_empty_ = false;
};

} // namespace rure_test
