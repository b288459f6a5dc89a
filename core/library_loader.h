#pragma once
// Records the path of one optional shared library and keeps a table of its functions. This system
// opens no library: loading reports false, lookups fail with a log line and the table stays empty.
// Owned by one user; not copied, not shared between threads.
#include <string>
#include <unordered_map>

namespace zt {

class library_loader {
public:
    library_loader() = default;
    library_loader(const library_loader&) = delete;
    library_loader& operator=(const library_loader&) = delete;
    ~library_loader();

    // Stores the path and its file-name part; true when the path has a file name.
    bool set_lib_path(const std::string& path);
    bool load_dynamic_library(const std::string& path);
    void* get_function_link(const std::string& name) const;
    bool add_function_to_map(const std::string& name);
    void* get_function_from_map(const std::string& name) const;
    bool free_library();

    const std::string& get_lib_path() const { return lib_path_; }
    const std::string& get_lib_file_name() const { return lib_file_name_; }

private:
    std::string lib_path_;
    std::string lib_file_name_;
    void* handle_ = nullptr;
    std::unordered_map<std::string, void*> functions_;
};

} // namespace zt
