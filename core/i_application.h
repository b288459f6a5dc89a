#pragma once
// The application as other parts of the system see it through the service root.
#include <string>

namespace zt {

class i_application {
public:
    virtual ~i_application() = default;
    // The application's name (used in syslog tags, file names and version lines).
    virtual const std::string& get_app_name() const = 0;
};

} // namespace zt
