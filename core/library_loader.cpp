#include "core/library_loader.h"

#include "core/runtime_support.h"
#include "core/static_string.h"
#include "core/string_utils.h"

namespace zt {

library_loader::~library_loader() { free_library(); }

bool library_loader::set_lib_path(const std::string& path) {
    lib_path_ = path;
    return str_util::get_file_name_from_path(path, lib_file_name_);
}

bool library_loader::load_dynamic_library(const std::string& path) {
    if (path.empty()) {
        log_core(logs::warning, "load_dynamic_library", __LINE__,
                 [] { return ssb("Dynamic library path for loading is empty.", "").c_str(); });
        return false;
    }
    free_library();
    set_lib_path(path);
    return false;
}

void* library_loader::get_function_link(const std::string& name) const {
    if (name.empty()) {
        log_core(logs::error, "get_function_link", __LINE__, [] { return ssb("Function name is empty.", "").c_str(); });
        return nullptr;
    }
    if (!handle_) {
        log_core(logs::error, "get_function_link", __LINE__, [&] {
            return ssb("Unable to get function <%s> because Dynamic library <%s> is not loaded.", name,
                       lib_file_name_).c_str();
        });
    }
    return nullptr;
}

bool library_loader::add_function_to_map(const std::string& name) {
    if (get_function_link(name) == nullptr) {
        log_core(logs::warning, "add_function_to_map", __LINE__, [&] {
            return ssb("Function <%s> in dynamic library <%s> not found.", name, lib_file_name_).c_str();
        });
    }
    return false;
}

void* library_loader::get_function_from_map(const std::string& name) const {
    auto it = functions_.find(name);
    if (it != functions_.end()) return it->second;
    log_core(logs::warning, "get_function_from_map", __LINE__,
             [&] { return ssb("Function <%s> in map not found.", name).c_str(); });
    return nullptr;
}

bool library_loader::free_library() { return handle_ != nullptr; }

} // namespace zt
