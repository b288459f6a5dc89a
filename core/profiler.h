#pragma once
// Profiler service (placeholder until statistical units land).
namespace zt::stat {
class i_profiler {
public:
    virtual ~i_profiler() = default;
    virtual bool init() = 0;
    virtual void clear() = 0;
};
class profiler : public i_profiler {
public:
    bool init() override { return true; }
    void clear() override {}
};
} // namespace zt::stat
