#pragma once
// The four configuration presets by name; "sat" and "unsat" are applied here, "default" and
// "plain" by the solver interface.
#include <map>
#include <string>

namespace vaza {

class vaza_config {
public:
    vaza_config();
    bool has(const char* name) const;
    // Applies "sat" or "unsat" to the process-wide parameters; false for any other name.
    bool set(const char* name) const;
    void usage() const {}
    const std::map<std::string, std::string>& table() const { return table_; }

private:
    std::map<std::string, std::string> table_;
};

} // namespace vaza
