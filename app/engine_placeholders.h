#pragma once
// Handles for engine types whose engine is not in the library: each registers only its
// `<prefix>.algorithm_enable` switch (false), and when enabled its run logs that the engine is not
// available and reports the error status, never an answer.
#include <string>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"
#include "app/result_status.h"
#include "core/param_desc.h"

namespace zt {

// Name, parameter prefix, enable-switch id and its description of one engine type.
struct engine_placeholder_info {
    algorithm_type type;
    const char* name;
    const char* prefix;
    store::param enable_id;
    const char* enable_description;
};

const engine_placeholder_info& get_engine_placeholder_info(algorithm_type type);

class engine_placeholder_impl : public algorithm_general {
public:
    explicit engine_placeholder_impl(const engine_placeholder_info& info);

    // Logs the "not available" line; status error.
    int app_main() override;
    const char* get_full_name() const override;
    const char* get_lib_version() const override;
    const char* get_copyright() const override;
};

// Registers the switch; its implementation never solves.
class engine_placeholder : public algorithm_base {
public:
    explicit engine_placeholder(algorithm_type type);
    bool is_enabled() const override;

private:
    const engine_placeholder_info& info_;
};

// The handle class of one type, default-constructible for the registry.
template <algorithm_type T> class engine_placeholder_for : public engine_placeholder {
public:
    engine_placeholder_for() : engine_placeholder(T) {}
    static bool is_enable();
    static const char* get_name() { return get_engine_placeholder_info(T).name; }
};

bool engine_placeholder_enabled(algorithm_type type);

template <algorithm_type T> bool engine_placeholder_for<T>::is_enable() {
    return engine_placeholder_enabled(T);
}

} // namespace zt
