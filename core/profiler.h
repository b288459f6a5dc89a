#pragma once
// The profiler service: named sets of statistics (statistical units) addressed by a numeric id.
// Not synchronised: used by one thread at a time. References to units stay valid until clear().
#include <cstdint>
#include <string>
#include <unordered_map>

namespace zt::stat {

// Statistic keys; their values are defined by the parts that write statistics.
enum class ist : uint32_t {};
enum class dst : uint32_t {};
enum class sst : uint32_t {};

struct statistical_unit {
    bool valid = true;   // false only in the shared unit handed out for a missing id
    std::unordered_map<ist, int64_t> integers;
    std::unordered_map<dst, double> reals;
    std::unordered_map<sst, std::string> texts;
};

class i_profiler {
public:
    virtual ~i_profiler() = default;
    virtual bool init() = 0;
    virtual void clear() = 0;
    virtual statistical_unit& create_statistical_unit(uint64_t id) = 0;
    // A missing id gives that form's shared invalid unit (`valid` false); writes into it are not
    // seen by the unit of any id.
    virtual const statistical_unit& stat(uint64_t id) const = 0;
    virtual statistical_unit& stat(uint64_t id) = 0;
};

class profiler : public i_profiler {
public:
    ~profiler() override { clear(); }

    bool init() override;
    void clear() override { units_.clear(); }
    statistical_unit& create_statistical_unit(uint64_t id) override;
    const statistical_unit& stat(uint64_t id) const override;
    statistical_unit& stat(uint64_t id) override;

private:
    std::unordered_map<uint64_t, statistical_unit> units_;
};

} // namespace zt::stat
