#pragma once
// Hooks through which HiGHS reaches talvex: the MIP solver's local MIP heuristic, presolve's
// check of the run's stop request and the opening and closing of the files HiGHS writes. Like the
// log routing, this small library depends on nothing of the system: the LP engines install the
// hooks at run time. Without a runner a local MIP run reports that the model was not loaded;
// without a stop check presolve stops only at its limits; without file hooks files are opened with
// fopen(name, "w") and closed with fclose.
#include <cstdio>
#include <vector>

class HighsLp;

namespace linhg {

// The four settings the MIP solver passes from its options.
struct local_mip_request {
    double feasibility_tol;
    double relative_cutoff;
    double absolute_cutoff;
    double speed_lb;
};

// One local MIP run over the MIP solver's working model: 0 found (outputs written), 1 model not
// loadable, 13 no solution.
using local_mip_runner = int (*)(const HighsLp* model, const local_mip_request& request, double& obj_value,
                                 std::vector<double>& solution);

void set_local_mip_runner(local_mip_runner runner);
int run_local_mip(const HighsLp* model, const local_mip_request& request, double& obj_value,
                  std::vector<double>& solution);

// Whether the run the calling thread works for was asked to stop; presolve ends then as at its
// time limit.
using stop_check = bool (*)();
void set_stop_check(stop_check check);
bool stop_requested();

// The files HiGHS writes (models, solutions, bases, options, info values). The opener gives the
// stream for a name, or nullptr (with errno) when it cannot be opened; the closer ends a stream it
// gave, keeping its text only with `keep`, and answers whether the file is written.
using write_file_opener = FILE* (*)(const char* name);
using write_file_closer = bool (*)(FILE* file, bool keep);
void set_write_file_hooks(write_file_opener opener, write_file_closer closer);
FILE* open_write_file(const char* name);
bool close_write_file(FILE* file, bool keep);

} // namespace linhg
