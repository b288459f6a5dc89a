#pragma once
// Parameter registry: descriptors by id, the name index, validated typed values and the exchange of
// values with configuration files, name/value maps and JSON texts.
//
// Every lookup is total: an unknown id answers with the read-only fallback "un-known" (id 0), with a
// warning, and getters then give their neutral values. Integers and doubles are clamped to their bounds
// (with a warning, still a success); strings below their minimum are refused.
//
// Threads: parameters are registered, configured and written only from the thread that drives the
// manager (between runs, or by engine code on that thread), never from worker threads. Getters and
// setters take no lock; the mutex only keeps the bulk operations (configuration file, JSON, dumps,
// listing) from interleaving. Worker threads that need values read a snapshot made by clone_store.
#include "core/param_desc.h"
#include "core/param_store.h"
#include "core/static_string.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace zt::store {

class i_param_manager {
public:
    virtual bool init() = 0;
    // Registers a table (id to descriptor). Ids already present are kept and the new entry dropped,
    // with a warning unless it is the same descriptor again. True when something new was registered.
    virtual bool merge_map(const std::map<param, param_desc>& table) = 0;
    virtual bool init_config(const std::string& file_name) = 0;
    virtual const std::string& get_config_file_name() const = 0;
    virtual const std::map<std::string, std::string>& get_last_config_params() const = 0;
    virtual bool is_value_exist(param id, value_type type) const = 0;
    virtual param get_inverse_param(const std::string& name) const = 0;
    virtual const std::string& get_param_name(param id) const = 0;
    virtual const param_desc& get_param_desc(param id) const = 0;
    virtual const std::string& get_string(param id) const = 0;
    virtual bool get_bool(param id) const = 0;
    virtual int get_int(param id) const = 0;            // low 32 bits of get_int64
    virtual unsigned int get_uint(param id) const = 0;  // the same bits, unsigned
    virtual std::int64_t get_int64(param id) const = 0;
    virtual double get_double(param id) const = 0;
    virtual bool set_string(param id, const std::string& value) = 0;
    virtual bool set_bool(param id, bool value) = 0;
    virtual bool set_int64(param id, std::int64_t value) = 0;
    virtual bool set_double(param id, double value) = 0;
    virtual bool reset_to_default_value(param id) = 0;
    virtual void reset_all_to_default() = 0;
    virtual bool get_value_as_string(param id, std::string& out) = 0;
    virtual bool config_file_exist() const = 0;
    // Whether the last configuration file read was opened but its text not read whole (a pipe's
    // read given up): a run with it is refused. init() clears it, as does the next reading.
    virtual bool config_read_failed() const = 0;
    virtual bool is_debug_build() const = 0;
    virtual bool is_filled_data() const = 0;
    virtual void print_statistics() const = 0;
    virtual void print_values(bool with_description) const = 0;
    virtual void print_value(param id) const = 0;
    // Members named like parameters; read-only parameters are refused. Returns the number set;
    // `refused` (when given) receives the number of members not set, unknown names included.
    virtual int set_values_from_json(const std::string& json_text, int* refused = nullptr) = 0;
    virtual bool save_values_in_json(std::string& out, bool with_description, const std::set<param>& ids,
                                     bool all) = 0;
    virtual bool save_all_values_in_json(std::string& out, bool with_description) = 0;
    virtual bool save_values_in_config_str(std::string& out, const std::set<param>& ids, bool all,
                                           bool with_description) = 0;
    virtual bool save_config_file(const std::string& path, bool with_description, const std::set<param>& ids,
                                  bool all) = 0;
    // Names to value texts, applied in name order. Returns the number set.
    virtual int set_values_from_str_map(const std::map<std::string, std::string>& values) = 0;
    // Private copy of the values: ids up to 25 always, higher ids when `filter` accepts them.
    virtual std::shared_ptr<param_store> clone_store(std::function<bool(param)> filter) const = 0;
    virtual ~i_param_manager() = default;
};

class param_manager : public i_param_manager {
public:
    param_manager() = default;
    param_manager(const param_manager&) = delete;
    param_manager& operator=(const param_manager&) = delete;

    bool init() override;  // registers the fallback id 0; always true
    bool merge_map(const std::map<param, param_desc>& table) override;
    bool init_config(const std::string& file_name) override;
    const std::string& get_config_file_name() const override { return config_file_name_; }
    const std::map<std::string, std::string>& get_last_config_params() const override { return last_config_params_; }
    bool is_value_exist(param id, value_type type) const override;
    param get_inverse_param(const std::string& name) const override;
    const std::string& get_param_name(param id) const override;
    const param_desc& get_param_desc(param id) const override;
    const std::string& get_string(param id) const override;
    bool get_bool(param id) const override;
    int get_int(param id) const override;
    unsigned int get_uint(param id) const override;
    std::int64_t get_int64(param id) const override;
    double get_double(param id) const override;
    bool set_string(param id, const std::string& value) override;
    bool set_bool(param id, bool value) override;
    bool set_int64(param id, std::int64_t value) override;
    bool set_double(param id, double value) override;
    bool reset_to_default_value(param id) override;
    void reset_all_to_default() override;
    bool get_value_as_string(param id, std::string& out) override;
    bool config_file_exist() const override;
    bool config_read_failed() const override { return config_read_failed_; }
    bool is_debug_build() const override { return debug_build_; }
    bool is_filled_data() const override { return filled_data_; }
    void print_statistics() const override;
    void print_values(bool with_description) const override;
    void print_value(param id) const override;
    int set_values_from_json(const std::string& json_text, int* refused = nullptr) override;
    bool save_values_in_json(std::string& out, bool with_description, const std::set<param>& ids,
                             bool all) override;
    bool save_all_values_in_json(std::string& out, bool with_description) override;
    bool save_values_in_config_str(std::string& out, const std::set<param>& ids, bool all,
                                   bool with_description) override;
    bool save_config_file(const std::string& path, bool with_description, const std::set<param>& ids,
                          bool all) override;
    int set_values_from_str_map(const std::map<std::string, std::string>& values) override;
    std::shared_ptr<param_store> clone_store(std::function<bool(param)> filter) const override;

    // Converts a text from outside to the parameter's type and stores it (bounds apply). Refused, with a
    // warning and the old value kept: read-only parameters and texts that do not convert whole.
    bool set_value_from_string(param id, const std::string& text);

    void init_default_param_map();
    bool check_param(param id, value_type type, bool quiet) const;
    bool check_setting_param(param id, value_type type, param_desc& out, bool check_read_only) const;
    bool set_string_internal(param id, const std::string& value, bool check_read_only);
    bool set_bool_internal(param id, bool value, bool check_read_only);
    bool set_int64_internal(param id, std::int64_t value, bool check_read_only);
    bool set_double_internal(param id, double value, bool check_read_only);
    bool set_default_value_for(param id, const param_desc& desc);
    bool set_inverse_value_for(param id, const param_desc& desc);
    bool parse_config_file();
    static bool is_external_key(const std::string& key);  // at least 5 characters, begins with "scip_"
    void print_one_value(param id, const param_desc& desc, static_string_t<2042>& line, bool with_description) const;

    static constexpr const char* fallback_name = "un-known";

private:
    mutable std::mutex mutex_;
    std::string config_file_name_;
    bool filled_data_ = false;
    std::atomic<bool> config_read_failed_{false};  // see config_read_failed
    bool debug_build_ = false;
    std::map<param, param_desc> params_;
    std::map<std::string, param> inverse_params_;
    std::map<std::string, std::string> last_config_params_;
    param_store store_;
};

} // namespace zt::store
