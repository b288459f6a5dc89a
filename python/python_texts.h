#pragma once
// Texts between Python and C++ for every binding of the module. A C++ text is bytes: names read from
// files (LP, MPS, ZTLP, CNF comments) are the file's bytes, which need not be UTF-8 (a Latin-1 name
// from an older tool). Each text reaches Python as Python's own file-system names do (os.fsdecode):
// decoded as UTF-8, every byte that forms no UTF-8 character becoming the lone surrogate U+DC80 +
// byte ('surrogateescape'). A Python text goes into C++ the inverse way, so a name handed back finds
// the same bytes: getColByName(getColName(0)[1]) is column 0 whatever its bytes. A bytes or bytearray
// object goes in as the bytes it holds. Refused with a TypeError naming why, so that no two texts
// become one text of C++: a text holding a NUL (C++ texts end there), one holding a surrogate that
// stands for no byte, and one whose surrogates stand for bytes that form a UTF-8 character (it would
// be the text of that character, which comes back in its place).
//
// The build includes this header first into every source of the module, so the casters below
// replace pybind11's own for std::string and std::string_view (and, through them, for const char*,
// char, and every container of texts) everywhere. Code that builds a Python text by hand uses
// python_text. All of this runs with the GIL held.
#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace zt::pyb {

// The Python text of `size` bytes at `data`, as said above. Raises error_already_set only when Python
// has no memory for it.
pybind11::str python_text(const char* data, size_t size);
inline pybind11::str python_text(std::string_view text) { return python_text(text.data(), text.size()); }

// The bytes of `o`: a str encoded as said above, a bytes or bytearray object as it is. `data` stays
// valid while `o` and `keep` live (`keep` holds an encoded copy where one was made). Gives false,
// with no Python error left, for any other object, and for a text refused as said above, with the
// refusal's message in `refusal` when one is given.
bool text_bytes(PyObject* o, const char*& data, size_t& size, pybind11::object& keep,
                std::string* refusal = nullptr);

// Lets every binding of the module raise a C++ exception whose text is not UTF-8 (a refusal naming
// such a name) with that text as above; pybind11 alone would raise it with its text lost. The class
// raised is pybind11's for the exception. Called once, before anything is registered.
void raise_texts_as_texts();

// A text argument or result (a caster of pybind11's form).
template <class S, bool view>
struct text_caster {
    PYBIND11_TYPE_CASTER(S, pybind11::detail::const_name("str"));
    // pybind11's char caster reads this to tell a character from a text.
    static constexpr size_t UTF_N = 8;

    bool load(pybind11::handle src, bool) {
        const char* data = nullptr;
        size_t size = 0;
        pybind11::object keep;
        std::string refusal;
        if (!src) return false;
        if (!text_bytes(src.ptr(), data, size, keep, &refusal)) {
            if (refusal.empty()) return false;
            throw pybind11::type_error(refusal);
        }
        // A view must outlive the call's argument loading: its encoded copy is kept for the call.
        if (view && keep) pybind11::detail::loader_life_support::add_patient(keep);
        value = S(data, size);
        return true;
    }

    static pybind11::handle cast(const S& src, pybind11::return_value_policy, pybind11::handle) {
        return python_text(src.data(), src.size()).release();
    }
};

} // namespace zt::pyb

namespace pybind11::detail {

template <>
struct type_caster<std::string> : zt::pyb::text_caster<std::string, false> {};
template <>
struct type_caster<std::string_view> : zt::pyb::text_caster<std::string_view, true> {};

} // namespace pybind11::detail
