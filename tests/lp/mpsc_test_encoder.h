#pragma once
// A small compressed MPS writer for the reader's tests, written from the format's code
// definitions: the 92-character alphabet, index codes (base 46 with the last digit raised by 46),
// integer and floating number codes, check characters and check lines. Also writes the same model
// as plain MPS text, so both readers can be compared.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "math/value_text.h"
#include "model/lp_storage.h"

namespace mpsc_test {

inline const std::string& alphabet() {
    static const std::string a = [] {
        std::string s;
        for (int c = 0x21; c <= 0x7e; ++c)
            if (c != ':' && c != '\\') s.push_back(static_cast<char>(c));
        return s;
    }();
    return a;
}

inline char ch(uint32_t digit) {
    return alphabet().at(digit);
}

inline uint32_t digit_of(char c) {
    const size_t p = alphabet().find(c);
    return p == std::string::npos ? 92 : static_cast<uint32_t>(p);
}

// Base-46 digits of n, at least two, the leading one at most `lead_max`; the last raised by 46.
inline std::string base46_tail(uint64_t n, uint32_t lead_max, uint32_t lead_offset) {
    std::vector<uint32_t> d;
    for (uint64_t v = n; v != 0; v /= 46) d.insert(d.begin(), static_cast<uint32_t>(v % 46));
    while (d.size() < 2 || d.front() > lead_max) d.insert(d.begin(), 0);
    std::string s(1, ch(lead_offset + d.front()));
    for (size_t i = 1; i + 1 < d.size(); ++i) s.push_back(ch(d[i]));
    s.push_back(ch(d.back() + 46));
    return s;
}

inline std::string index_code(uint64_t n) {
    if (n <= 22) return std::string(1, ch(static_cast<uint32_t>(23 + n)));
    return base46_tail(n, 22, 0);
}

inline std::string integer_code(int64_t value) {
    const bool negative = value < 0;
    const uint64_t n = static_cast<uint64_t>(negative ? -value : value);
    const uint32_t base = 46 + (negative ? 23 : 0) + 11;
    if (n <= 5) return std::string(1, ch(base + 6 + static_cast<uint32_t>(n)));
    return base46_tail(n, 5, base);
}

// Base-92 digits of v, at least `width`.
inline std::vector<uint32_t> base92(uint64_t v, size_t width = 1) {
    std::vector<uint32_t> d;
    for (; v != 0; v /= 92) d.insert(d.begin(), static_cast<uint32_t>(v % 92));
    while (d.size() < width) d.insert(d.begin(), 0);
    return d;
}

// mantissa × 10^exponent. A mantissa beyond 31 bits is split: its first 9 decimal digits in five
// base-92 digits, then "1" followed by the remaining digits (at most 9).
inline std::string float_code(bool negative, uint64_t mantissa, int exponent) {
    std::vector<uint32_t> d;
    if (mantissa <= 0x7fffffffu) {
        d = base92(mantissa);
    } else {
        const std::string digits = std::to_string(mantissa);
        d = base92(std::stoull(digits.substr(0, 9)), 5);
        for (const uint32_t x : base92(std::stoull("1" + digits.substr(9)))) d.push_back(x);
    }
    const uint32_t c = static_cast<uint32_t>(d.size()) - 1;
    std::string s(1, ch(46 + (negative ? 23 : 0) + c));
    s.push_back(ch(static_cast<uint32_t>(exponent + 50)));
    for (const uint32_t x : d) s.push_back(ch(x));
    return s;
}

// A decimal text ("3", "-2.5", "1e-3") as a number code; "#k" is a reference to table entry k.
inline std::string number_code(const std::string& text) {
    if (text[0] == '#') return index_code(std::stoull(text.substr(1)));
    const bool negative = text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    int exponent = 0;
    const size_t e = body.find_first_of("eE");
    if (e != std::string::npos) {
        exponent = std::stoi(body.substr(e + 1));
        body = body.substr(0, e);
    }
    const size_t dot = body.find('.');
    if (dot != std::string::npos) {
        exponent -= static_cast<int>(body.size() - dot - 1);
        body.erase(dot, 1);
    }
    while (body.size() > 1 && body[0] == '0') body.erase(0, 1);
    uint64_t mantissa = std::stoull(body);
    while (mantissa != 0 && mantissa % 10 == 0) mantissa /= 10, ++exponent;
    if (exponent >= 0 && exponent <= 9) {
        uint64_t n = mantissa;
        for (int i = 0; i < exponent; ++i) n *= 10;
        if (n <= 0x7fffffffu) return integer_code(negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n));
    }
    return float_code(negative, mantissa, exponent);
}

inline char check_char(const std::string& line) {
    uint32_t s = 0;
    for (const char c : line) s = (s >> 1) + ((s & 1) ? 16384 : 0) + digit_of(c);
    return ch(s % 92);
}

// Head lines as they are, then the data lines with a check line after every 71 counted lines and
// after the last block. Lines under 2 characters and ':' lines are not counted.
inline std::string with_checks(const std::vector<std::string>& head, const std::vector<std::string>& data) {
    std::string out;
    for (const std::string& l : head) out += l + "\n";
    std::string check = " ";
    for (const std::string& l : data) {
        out += l + "\n";
        if (l.size() < 2 || l[0] == ':') continue;
        check.push_back(check_char(l));
        if (check.size() == 72) {
            out += check + "\n";
            check = " ";
        }
    }
    if (check.size() > 1) out += check + "\n";
    return out;
}

// A model in the terms of the format: rows by number (1..R), columns by number (1..C), values as
// decimal texts or table references.
struct model {
    struct entry {
        uint32_t index; // row, or column for bounds
        std::string value;
        uint32_t bound = 0;
    };
    struct column {
        std::string name;
        std::vector<entry> entries;
    };
    std::string name_line = "NAME          TESTLP";
    std::vector<std::string> numbers;
    std::vector<std::string> rows; // type character and name: "NCOST", "LLIM1"
    std::vector<column> columns;
    std::string rhs_name = "RHS", range_name = "RNG", bound_name = "BND";
    std::vector<entry> rhs, ranges, bounds;

    size_t cells() const {
        size_t n = 0;
        for (const column& c : columns) n += c.entries.size();
        return n;
    }

    // Entries packed a few to a line; each section begins with its name marker.
    std::string compressed() const {
        std::vector<std::string> data;
        std::string line;
        for (size_t i = 0; i < numbers.size(); ++i) {
            line += number_code(numbers[i]);
            if (i % 3 == 2 || i + 1 == numbers.size()) data.push_back(line), line.clear();
        }
        for (const std::string& r : rows) data.push_back(r);
        const auto section = [&](const std::string& set, const std::vector<entry>& es, bool bounds) {
            if (es.empty()) return;
            data.push_back(index_code(0) + set);
            for (size_t i = 0; i < es.size(); ++i) {
                if (bounds) line += index_code(es[i].bound);
                line += index_code(es[i].index);
                if (!bounds || es[i].bound <= 3) line += number_code(es[i].value);
                if (i % 2 == 1 || i + 1 == es.size()) data.push_back(line), line.clear();
            }
        };
        // Every column marker but the first closes the line of the column before.
        for (size_t j = 0; j < columns.size(); ++j) {
            const column& c = columns[j];
            if (j == 0) data.push_back(index_code(0) + c.name);
            for (size_t i = 0; i < c.entries.size(); ++i) {
                line += index_code(c.entries[i].index) + number_code(c.entries[i].value);
                const bool last = i + 1 == c.entries.size();
                if (last && j + 1 < columns.size()) line += index_code(0) + columns[j + 1].name;
                if (i % 2 == 1 || last) data.push_back(line), line.clear();
            }
        }
        section(rhs_name, rhs, false);
        section(range_name, ranges, false);
        section(bound_name, bounds, true);
        const std::string stats1 = std::to_string(rows.size()) + " " + std::to_string(columns.size()) + " " +
                                   std::to_string(columns.size()) + " " + std::to_string(cells()) + " 0 " +
                                   std::to_string(rhs.size()) + " 0 " + std::to_string(ranges.size());
        const std::string stats2 = "0 " + std::to_string(bounds.size()) + " " + std::to_string(numbers.size());
        return with_checks({name_line, stats1, stats2}, data);
    }

    std::string value_text(const std::string& v) const {
        return v[0] == '#' ? numbers.at(std::stoul(v.substr(1)) - 1) : v;
    }

    std::string plain() const {
        static const char* const bt[] = {"UP", "LO", "FX", "FR", "MI", "PL"};
        std::string out = name_line + "\nROWS\n";
        for (const std::string& r : rows) out += " " + r.substr(0, 1) + "  " + r.substr(1) + "\n";
        out += "COLUMNS\n";
        for (const column& c : columns)
            for (const entry& e : c.entries)
                out += "    " + c.name + "  " + rows.at(e.index - 1).substr(1) + "  " + value_text(e.value) + "\n";
        const auto section = [&](const char* title, const std::string& set, const std::vector<entry>& es) {
            if (es.empty()) return;
            out += std::string(title) + "\n";
            for (const entry& e : es)
                out += "    " + set + "  " + rows.at(e.index - 1).substr(1) + "  " + value_text(e.value) + "\n";
        };
        section("RHS", rhs_name, rhs);
        section("RANGES", range_name, ranges);
        if (!bounds.empty()) out += "BOUNDS\n";
        for (const entry& e : bounds) {
            out += " " + std::string(bt[e.bound - 1]) + " " + bound_name + "  " + columns.at(e.index - 1).name;
            out += e.bound <= 3 ? "  " + value_text(e.value) + "\n" : "\n";
        }
        return out + "ENDATA\n";
    }
};

// The model of an LP storage read from a file (no integer columns): its rows with their MPS
// right-hand sides and ranges, its cells by column and its bounds. Values are written as the
// shortest text that reads back exactly.
inline model from_storage(const zt::lp::lp_storage& s, const std::string& name) {
    using zt::lp::c_infinity;
    const auto text = [](double v) { return std::string(zt::math::value_to_string(v).c_str()); };
    model m;
    m.name_line = "NAME          " + name;
    m.rows.push_back("N" + (s.get_objective_name().empty() ? std::string("COST") : s.get_objective_name()));
    // The objective constant c is the right side -c of the objective row (row 1).
    if (s.get_objective_offset() != 0.0) m.rhs.push_back({1, text(-s.get_objective_offset())});
    const auto& rows = s.get_row_infos();
    for (size_t i = 0; i < rows.size(); ++i) {
        const double l = rows[i].get_left_border(), u = rows[i].get_right_border();
        const uint32_t row = static_cast<uint32_t>(i + 2);
        char type = 'E';
        double rhs = l;
        if (l != u && l == -c_infinity) type = 'L', rhs = u;
        if (l != u && l != -c_infinity) type = 'G';
        m.rows.push_back(type + std::string(rows[i].get_name().c_str()));
        if (rhs != 0.0 && std::isfinite(rhs)) m.rhs.push_back({row, text(rhs)});
        if (type == 'G' && u != c_infinity) m.ranges.push_back({row, text(u - l)});
    }
    const auto& cols = s.get_col_infos();
    m.columns.resize(cols.size());
    for (size_t j = 0; j < cols.size(); ++j) {
        m.columns[j].name = cols[j].get_name().c_str();
        if (j < s.get_objective().size() && s.get_objective()[j] != 0.0)
            m.columns[j].entries.push_back({1, text(s.get_objective()[j])});
    }
    for (const auto& c : s.get_cells()) m.columns[c.col].entries.push_back({c.row + 2, text(c.value)});
    for (size_t j = 0; j < cols.size(); ++j) {
        if (m.columns[j].entries.empty()) m.columns[j].entries.push_back({1, "0"});
        const double l = cols[j].get_lower_var_bound(), u = cols[j].get_upper_var_bound();
        const uint32_t col = static_cast<uint32_t>(j + 1);
        if (l == u) {
            m.bounds.push_back({col, text(l), 3});
            continue;
        }
        if (l == -c_infinity) m.bounds.push_back({col, "", u == c_infinity ? 4u : 5u});
        if (l != -c_infinity && l != 0.0) m.bounds.push_back({col, text(l), 2});
        if (u != c_infinity && !(l == -c_infinity && u == 0.0)) m.bounds.push_back({col, text(u), 1});
    }
    return m;
}

} // namespace mpsc_test
