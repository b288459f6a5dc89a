#pragma once
// zt_vector<T>: std::vector<T> with a few added operations; no extra fields, so it is copied,
// moved and passed exactly like the standard vector. Not synchronised.
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/c_locale.h"

namespace zt {

template <typename T> class zt_vector : public std::vector<T> {
public:
    using std::vector<T>::vector;
    zt_vector() = default;
    zt_vector(const std::vector<T>& other) : std::vector<T>(other) {}
    zt_vector(std::vector<T>&& other) noexcept : std::vector<T>(std::move(other)) {}

    void fill(const T& value) { std::fill(this->begin(), this->end(), value); }

    // Precondition: not empty.
    T back_pop() {
        T v = std::move(this->back());
        this->pop_back();
        return v;
    }

    // Precondition: n <= size().
    void shrink_back(uint64_t n) { this->resize(this->size() - static_cast<size_t>(n)); }

    bool is_present(const T& value) const {
        return std::find(this->begin(), this->end(), value) != this->end();
    }

    void insert_to_end(const std::vector<T>& other) { this->insert(this->end(), other.begin(), other.end()); }

    void assign_from(const zt_vector<T>& other) {
        if (&other != this) this->assign(other.begin(), other.end());
    }
    void assign_from(const std::vector<T>& other) {
        if (&other != static_cast<const std::vector<T>*>(this)) this->assign(other.begin(), other.end());
    }

    // Drops the elements and gives the storage back (capacity 0).
    void release() { std::vector<T>().swap(*this); }

    void sort() { std::sort(this->begin(), this->end()); }

    // Elements as std::to_string texts (numbers with a fraction in the C form) joined by separator (must
    // not be null).
    std::string to_string(const char* separator) const {
        const std::string sep(separator);
        std::string out;
        for (size_t i = 0; i < this->size(); ++i) {
            if (i > 0) out += sep;
            out += element_text((*this)[i]);
        }
        return out;
    }

private:
    static std::string element_text(const T& v) {
        if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t>)
            return std::to_string(static_cast<int>(v));
        else if constexpr (std::is_floating_point_v<T>)
            return cform::to_string(static_cast<double>(v));
        else
            return std::to_string(v);
    }
};

} // namespace zt
