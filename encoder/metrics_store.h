#pragma once
// Collector of encoding metrics. No encoder attaches one in this build, so every metrics hook of
// the encoder and its compilers is skipped; the type exists so that the hooks have their slot.
#include <cstdint>
#include <memory>
#include <string>

namespace zt::enc {

class constraint_metric;

class metrics_store {
public:
    enum level_type : uint8_t { none = 0, generation_info = 1, generation_detail = 2, generation_deep = 3,
                                debug = 4, deep_debug = 5 };

    level_type get_level() const { return level_; }
    bool save_json(const std::string&) const { return false; }
    bool save_csv(const std::string&) const { return false; }

private:
    level_type level_ = none;
};

} // namespace zt::enc
