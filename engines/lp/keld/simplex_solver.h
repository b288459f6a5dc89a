#pragma once
// The KELD engine's solver front: reads the simplex mode and the verify switch, refuses empty LP
// storages, times the solve and writes the section banners; the numerical work is the dual
// simplex's, reached only in simplex mode 1. Owned by the engine; one thread; no lock.
#include <memory>
#include <string>

#include "app/result_status.h"
#include "core/dispatcher.h"
#include "engines/lp/keld/dual_simplex.h"
#include "model/lp_storage.h"

namespace zt::keld {

class simplex_solver {
public:
    explicit simplex_solver(std::string name) : name_(std::move(name)) {}
    simplex_solver(const simplex_solver&) = delete;
    simplex_solver& operator=(const simplex_solver&) = delete;

    bool init_memory();
    bool init();
    // A storage load_from_storage takes: columns, objective coefficients, and rows with cells or no
    // rows at all (a model of columns and bounds alone).
    static bool is_loadable(const std::shared_ptr<zt::lp::lp_storage>& storage);
    bool load_from_storage(std::shared_ptr<zt::lp::lp_storage>& storage);
    // 10 when the dual simplex ended optimal (mode 1 only), else 20.
    zt::result_status solve();
    bool verify();
    void show_result();
    void section(const char* name);

    const std::string& get_name() const noexcept { return name_; }
    int get_simplex_mode() const noexcept { return simplex_mode_; }
    const zt::events::timer& get_solving_timer() const noexcept { return solving_timer_; }
    const dual_simplex& get_dual_simplex() const noexcept { return dual_simplex_; }

private:
    std::string name_;
    int32_t simplex_mode_ = 0;
    bool verify_ = false;
    zt::events::timer solving_timer_;
    dual_simplex dual_simplex_;
};

} // namespace zt::keld
