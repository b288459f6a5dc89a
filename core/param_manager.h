#pragma once
// Parameter manager service (placeholder until the parameter registry lands).
namespace zt::store {
class i_param_manager {
public:
    virtual ~i_param_manager() = default;
    virtual bool init() = 0;
};
class param_manager : public i_param_manager {
public:
    bool init() override { return true; }
};
} // namespace zt::store
