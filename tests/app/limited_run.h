// The host program in a child shell under an address-space limit (ulimit -v), with the text of the
// log files it wrote: memory failures of an engine seen from outside. A sanitizer's shadow memory
// does not fit under such a limit, so tests using this carry the ctest label nosan.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"

namespace app_test {

struct limited_outcome {
    int status = -1;  // exit status, -1 when the program did not exit normally (a signal)
    std::string output;
    std::string log;  // every ".log" file below the scratch folder, concatenated
};

// Runs `program arguments` with at most `kib` KiB of address space, in the scratch folder `dir`
// (the current folder), so that its log files land there; log files of earlier runs are removed first.
inline limited_outcome run_limited(const scratch_dir& dir, const std::string& program, const std::string& arguments,
                                   uint64_t kib) {
    for (const std::string& file : dir.files_ending(".log")) std::filesystem::remove(file);
    const outcome o = run_program("/bin/sh", "-c \"ulimit -v " + std::to_string(kib) + " && exec '" + program + "' " +
                                                 arguments + "\"");
    limited_outcome r;
    r.status = o.status;
    r.output = o.output;
    for (const std::string& file : dir.files_ending(".log")) r.log += read_file(file);
    return r;
}

// A random 3-SAT file of `clauses` clauses over `vars` variables (three distinct variables each):
// a formula whose clause storage, not its variable tables, outgrows a small limit.
inline void write_random_3sat(const std::string& path, int vars, int clauses, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string text = "p cnf " + std::to_string(vars) + " " + std::to_string(clauses) + "\n";
    text.reserve(static_cast<size_t>(clauses) * 24);
    for (int c = 0; c < clauses; ++c) {
        int v[3];
        for (int k = 0; k < 3; ++k) {
            do v[k] = 1 + static_cast<int>(rng() % static_cast<uint32_t>(vars));
            while ((k > 0 && v[k] == v[0]) || (k > 1 && v[k] == v[1]));
            text += std::to_string((rng() & 1u) ? v[k] : -v[k]);
            text += ' ';
        }
        text += "0\n";
    }
    write_file(path, text);
}

// The smallest address-space limit (KiB, in steps of 16 MiB from 64 MiB) under which `program
// arguments` exits with `status`: the program's own footprint on this machine, which varies with
// its threads and libraries. 0 when no limit up to 4 GiB does.
inline uint64_t footprint_limit(const scratch_dir& dir, const std::string& program, const std::string& arguments,
                                int status) {
    for (uint64_t kib = 64 << 10; kib <= (uint64_t(4) << 20); kib += 16 << 10)
        if (run_limited(dir, program, arguments, kib).status == status) return kib;
    return 0;
}

// One input of the memory stress check: a file of the check's folder and the room (KiB) given
// beyond the program's footprint; `line` is the line the run must show, or null for any line the
// engine's memory predicate accepts.
struct memory_case {
    const char* file;
    uint64_t room_kib;
    const char* line;
};

// The stress check of an engine (`engine` is its parameter prefix, as "rure"): in a scratch folder
// holding tiny.cnf, wide.cnf (one literal 3*10^7: gigabytes of variable tables) and long.cnf (a
// random 3-SAT of 600000 clauses: about 25 MiB to read, much more to solve), every case runs with
// both readers and must end with 101 and its memory line in the console and in a complete log (and
// with `result_line` when it is not null, unless the output shows `reading_failed`: a run that
// cannot hold the file ends before its result line).
inline void expect_memory_failures(const std::string& program, const std::string& engine,
                                   const std::vector<memory_case>& cases,
                                   const std::function<bool(const std::string&)>& memory_line,
                                   const char* result_line = nullptr, const char* reading_failed = nullptr) {
    scratch_dir dir;
    const std::string enable = " -" + engine + ".algorithm_enable=true";
    write_file(dir.path() + "/tiny.cnf", "p cnf 3 1\n1 2 3 0\n");
    write_file(dir.path() + "/wide.cnf", "p cnf 30000000 1\n1 -30000000 0\n");
    write_random_3sat(dir.path() + "/long.cnf", 100000, 600000, 5);
    const uint64_t footprint = footprint_limit(dir, program, "-cnf=tiny.cnf" + enable, 10);
    ASSERT_GT(footprint, 0u);
    const auto shows = [&memory_line](const memory_case& c, const std::string& text) {
        return c.line != nullptr ? text.find(c.line) != std::string::npos : memory_line(text);
    };
    for (const memory_case& c : cases) {
        for (const char* universal : {"true", "false"}) {
            SCOPED_TRACE(testing::Message() << engine << " " << c.file << " universal " << universal);
            const limited_outcome o =
                run_limited(dir, program, std::string("-cnf=") + c.file + enable + " -" + engine +
                                              ".univ_cnf_parser_use=" + universal,
                            footprint + c.room_kib);
            EXPECT_EQ(o.status, 101) << o.output;
            EXPECT_TRUE(shows(c, o.output)) << o.output;
            // The engine reports its own failure; the frame's catch-all is not needed.
            EXPECT_EQ(o.output.find("failed with an exception"), std::string::npos) << o.output;
            // Nothing written before the failure is lost: the log holds the line and the run's end.
            EXPECT_TRUE(shows(c, o.log)) << o.log;
            EXPECT_NE(o.log.find("<tvx> finished."), std::string::npos) << o.log;
            const bool read = reading_failed == nullptr || o.output.find(reading_failed) == std::string::npos;
            if (result_line != nullptr && read) {
                EXPECT_NE(o.log.find(result_line), std::string::npos) << o.log;
            }
        }
    }
}

// The reading check of an engine: limits from 24 MiB up, in 4 MiB steps, over a random 3-SAT of
// 600000 clauses, with both readers. The smallest let the program start but not hold the file's
// text or the storage it fills. Each run that starts ends with 101 and its memory line, not the
// frame's catch-all, with the log complete; some of them fail while reading (`reading_failed`).
inline void expect_reading_failures(const std::string& program, const std::string& engine, const char* version_line,
                                    const std::function<bool(const std::string&)>& memory_line,
                                    const std::string& reading_failed) {
    scratch_dir dir;
    write_random_3sat(dir.path() + "/long.cnf", 100000, 600000, 5);
    int failed_reading = 0;
    for (const char* universal : {"true", "false"})
        for (uint64_t mib = 24; mib <= 64; mib += 4) {
            SCOPED_TRACE(testing::Message() << engine << " universal " << universal << " at " << mib << " MiB");
            const limited_outcome o =
                run_limited(dir, program,
                            "-cnf=long.cnf -" + engine + ".algorithm_enable=true -" + engine +
                                ".univ_cnf_parser_use=" + universal,
                            mib << 10);
            if (o.output.find(version_line) == std::string::npos) continue; // too small to start the engine
            EXPECT_EQ(o.status, 101) << o.output;
            EXPECT_TRUE(memory_line(o.output)) << o.output;
            EXPECT_EQ(o.output.find("failed with an exception"), std::string::npos) << o.output;
            EXPECT_NE(o.log.find("<tvx> finished."), std::string::npos) << o.log;
            if (o.output.find(reading_failed) != std::string::npos) ++failed_reading;
        }
    EXPECT_GT(failed_reading, 0) << "no limit made the reading fail: nothing of it was checked";
}

} // namespace app_test
