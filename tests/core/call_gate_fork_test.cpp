// A call of the parent process found in a forked child is told apart from another thread's call, and
// the object is held again once it is forgotten.
#include "core/call_gate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using entry = zt::call_gate::entry;

const zt::call_name c_run("run");
const zt::call_name c_read("readModel");

TEST(call_gate, a_forked_child_finds_the_call_of_a_parent_thread_and_holds_the_object_once_it_is_forgotten) {
    zt::call_gate gate;
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    std::thread parent_call([&] {
        ASSERT_EQ(gate.enter(c_run).kind, entry::outer);
        held = true;
        while (!done.load()) std::this_thread::yield();
        gate.leave();
    });
    while (!held.load()) std::this_thread::yield();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(300);  // hang guard
        const zt::call_gate::found f = gate.enter(c_read);
        bool ok = f.kind == entry::forked && std::strcmp(f.going_on, "run") == 0;
        gate.forget_parent_call();
        ok = ok && gate.enter(c_read).kind == entry::outer;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // In the parent the call is another thread's: busy, and forgetting a parent's call changes nothing.
    EXPECT_EQ(gate.enter(c_read).kind, entry::busy);
    gate.forget_parent_call();
    EXPECT_EQ(gate.enter(c_read).kind, entry::busy);
    done = true;
    parent_call.join();
}

} // namespace
