// generate_cnf under an address-space limit, in a forked child: a stage whose threads the system
// refuses, and a run whose parsing runs out of memory, both end with false and an error line, and
// the child goes on to exit normally. The limits do not work under the sanitizers (label nosan).
#include <pthread.h>

#include <string>

#include "tests/core/address_space.h"
#include "tests/encoder/encoder_test_support.h"

using namespace encoder_test;

namespace {

// The stack a new thread maps by default, in bytes.
size_t default_stack_bytes() {
    pthread_attr_t attr;
    size_t bytes = 8u << 20;
    if (pthread_getattr_default_np(&attr) == 0) {
        pthread_attr_getstacksize(&attr, &bytes);
        pthread_attr_destroy(&attr);
    }
    return bytes;
}

} // namespace

class generate_memory : public encoder_env {};

TEST_F(generate_memory, refused_threads_and_memory_end_the_run_with_false) {
    using zt::enc::encd_param;
    const size_t stack = default_stack_bytes();
    struct row {
        const char* what;
        int64_t threads;
        int constraints;
        size_t room;             // address space left beyond what is mapped when the run starts
        const char* error_line;  // a part of the error line that names the cause
    };
    const row rows[] = {
        {"eight threads, room for two stacks", 8, 2000, stack * 5 / 2, "the thread pool started "},
        {"one thread, parsing beyond the room", 1, 20000, size_t(24) << 20, "constraints failed and add no clauses."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        core_test::expect_child_passes([&]() -> int {
            params().set_bool(encd_param::multithreading_auto, false);
            for (encd_param p : {encd_param::generate_ast_threads, encd_param::checking_ast_threads,
                                 encd_param::generate_forall_threads, encd_param::generate_template_threads,
                                 encd_param::generate_constraint_threads}) {
                params().set_int64(p, r.threads);
            }
            auto encoder = new_encoder();
            bool ok = true;
            bool limited = false;
            const std::string log = lines([&] {
                encoder->create_variables("x", {r.constraints + 1});
                for (int i = 0; i < r.constraints; ++i) {
                    encoder->add_constraint("bx.or_s([~x[" + std::to_string(i) + "], ~x[" + std::to_string(i + 1) +
                                                "]])",
                                            "Foralls: {}");
                }
                core_test::address_space_limit limit(r.room);
                limited = limit.set;
                ok = encoder->generate_cnf();
                limited = limit.lift() && limited;
            });
            if (!limited) return 3;
            if (ok) return 1;
            if (log.find("{ERROR}") == std::string::npos || log.find(r.error_line) == std::string::npos) {
                std::fprintf(stderr, "%s\n", log.c_str());
                return 2;
            }
            return 0;
        });
    }
}
