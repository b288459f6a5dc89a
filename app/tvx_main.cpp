// tvx: runs the enabled engines of the library on the inputs named on the command line and exits
// with the run's result status.
#include <cstdio>
#include <cstring>

#include "app/main_dll.h"

namespace {

constexpr int c_internal_failure = 1;

const char* const c_usage =
    "Usage: tvx [-c=FILE] [-cnf=FILE] [-lp=FILE] [-NAME=VALUE ...]\n"
    "Runs every enabled engine on the input and exits with the run's status: the first non-zero\n"
    "status an engine gives, replaced only by a strictly smaller non-zero one:\n"
    "  0 no result, 10 SATISFIABLE, 20 UNSATISFIABLE, 21 UNSATISFIABLE_CORE, 30 OPTIMUM_FOUND,\n"
    "  101 ERROR, 102 TIMEOUT, 103 ABORT; 1 when the run could not be set up.\n"
    "Options:\n"
    "  -c=FILE           configuration file (default tvx.cfg in the current folder; \"(no)\" reads none)\n"
    "  -cnf=FILE         CNF or WCNF input file of the SAT and MaxSAT engines\n"
    "  -lp=FILE          LP or MIP input file of the LP engines\n"
    "  -NAME=VALUE       any parameter, e.g. -dade.algorithm_enable=true or -log_file_enable=false\n"
    "  -h, --help        this text\n";

bool wants_help(int argc, char** argv) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (wants_help(argc, argv)) {
        std::fputs(c_usage, stdout);
        return 0;
    }
    factory_create();
    set_app_name("tvx");
    int status = c_internal_failure;
    if (factory_init(argc, argv) == 0) {
        const int result = run();
        status = result >= 0 && result <= 255 ? result : c_internal_failure;
    }
    factory_stop();
    factory_destroy();
    return status;
}
