#pragma once
// Formula encoder entry object. This build carries no formula-language compiler yet: an encoder
// can be constructed and held, but it never initialises, so the manager never hands one out.
#include <memory>
#include <string>

namespace zt::enc {

class formula_encoder {
public:
    formula_encoder() = default;

    // Always false here, after the warning "formula encoder failed to initialize.".
    bool init_encoder(const std::string& name);
    const std::string& get_name() const { return name_; }

private:
    std::string name_;
};

} // namespace zt::enc
