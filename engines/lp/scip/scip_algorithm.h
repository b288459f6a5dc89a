#pragma once
// The SCIP adapter: stands for an outside SCIP library. The library loader records the path and
// never opens a library, so an enabled adapter always reports its loading error and solves nothing.
#include <memory>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"
#include "core/library_loader.h"
#include "core/param_manager.h"
#include "engines/lp/readers/lp_parser_system.h"

namespace scipa {

class scip_param {
public:
    enum : zt::store::param { algorithm_enable = 10001, use_zt_reader = 10002, lib_scip_path = 10003 };
    static void init_map(zt::store::i_param_manager& manager);
};

class scip_algorithm_impl : public zt::algorithm_general {
public:
    scip_algorithm_impl();
    bool init_memory() override;
    bool init() override;
    int app_main() override;
    void destroy() override;
    const char* get_full_name() const override;
    const char* get_lib_version() const override;
    const char* get_copyright() const override;

    bool load_scip_library();
    bool init_function_names();
    bool load_file_data_to_storage();
    static const char* get_name() { return "SCIP"; }

private:
    std::shared_ptr<zt::keld::lp_parser_system> parser_system_;
    zt::library_loader loader_;
};

class scip_algorithm : public zt::algorithm_base {
public:
    scip_algorithm();
    bool is_enabled() const override;
    static bool is_enable();
    static const char* get_name() { return "SCIP"; }
};

} // namespace scipa
