#pragma once
// Clocks and the calendar record. Wall clock: microseconds since the Unix epoch. Process clock:
// unsigned microseconds since the first get_system_time() call in the process (thread-safe origin).
// All functions may be called from any thread.
#include <cstdint>
#include <ctime>

namespace zt {

// Local date and time, or (from convert_to_date_time) a duration split into its units.
struct date_and_time {
    int32_t year = 1;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t millisecond = 0;
    uint32_t microsecond = 0;
    uint32_t reserved = 0;
};

uint64_t get_global_time();
uint64_t init_system_time();
uint64_t get_system_time();
double get_system_time_sec();

// Fills the record as a duration: year 1, month 1, day = whole days (8 bits), then h/m/s/ms/us.
void convert_to_date_time(uint64_t us, date_and_time& out);
void convert_tm_to_date_time(const std::tm& tm, date_and_time& out);
// Local date and time now; false (record untouched) when the C library cannot break it down.
bool get_cur_date_time(date_and_time& out);
// Parses compiler date/time texts ("Nov 10 2025", "06:21:44"). Too-short texts throw
// std::out_of_range, null texts std::logic_error.
date_and_time get_build_time(const char* date, const char* time);
// One-line compiler description; the text lives in a rotating message slot.
const char* get_compiler_version(uint32_t& major, uint32_t& minor, uint32_t& patch);

} // namespace zt
