// The exported C functions: life cycle on the process-wide manager.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_dll.h"
#include "app_test_support.h"
#include "core/root.h"

using namespace app_test;

namespace {

// argv for factory_init; the strings outlive the call.
struct args {
    // The pointers refer to the characters of this object's own strings, so they are collected
    // only after the list has moved into texts. Changing texts later, or copying the object, would
    // leave them pointing elsewhere.
    explicit args(std::vector<std::string> list) : texts(std::move(list)) {
        for (std::string& t : texts) pointers.push_back(t.data());
    }
    int argc() { return static_cast<int>(pointers.size()); }
    char** argv() { return pointers.data(); }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

} // namespace

// The manager is shared by the whole process, so this test relies on none being left over. That is
// why the tests below that create one here also destroy it.
TEST(exported_functions, calls_without_a_manager_fail_quietly) {
    scratch_dir dir;
    args a({"host", "-c=(no)"});
    std::string console = capture_console([&] {
        // Without a manager run returns -5 and factory_init -1. The functions that return nothing
        // must do nothing: no output, and no manager created on the way.
        EXPECT_EQ(run(), -5);
        EXPECT_EQ(factory_init(a.argc(), a.argv()), -1);
        factory_stop();
        factory_destroy();
        set_app_name("x");
        set_cnf_file_name("x.cnf");
    });
    EXPECT_EQ(console, "");
    EXPECT_EQ(zt::global_root::s_instance.load(), nullptr);
}

TEST(exported_functions, cnf_key_without_an_earlier_name_is_taken_as_the_input_file) {
    scratch_dir dir;
    args a({"host", "-c=(no)", "-cnf=from_args.cnf"});
    std::string console = capture_console([&] {
        factory_create();
        EXPECT_EQ(factory_init(a.argc(), a.argv()), 0);
        factory_destroy();
    });
    // The key was consumed as the input file and never reached the parameter manager, which would
    // have complained about it.
    EXPECT_EQ(console.find("Unregistered parameter: cnf"), std::string::npos);
}

TEST(exported_functions, create_init_run_stop_then_init_and_run_again) {
    scratch_dir dir;
    args a({"host", "-c=(no)"});
    std::string console = capture_console([&] {
        EXPECT_EQ(factory_create(), 0);
        set_app_name("host");
        EXPECT_EQ(factory_init(a.argc(), a.argv()), 0);
        EXPECT_EQ(run(), 0);
        factory_stop();
        factory_stop();
        EXPECT_EQ(factory_init(a.argc(), a.argv()), 0);
        EXPECT_EQ(run(), 0);
        factory_destroy();
        factory_destroy();
    });
    // Two runs give two exit code lines. The first stop writes "finished" and the second finds
    // nothing to do; after the second init it is factory_destroy that stops the application, which
    // makes two. The start banner appears once in spite of two inits.
    EXPECT_EQ(count_of(console, "{NOTIC}|[appt] Application exit code = 0"), 2u);
    EXPECT_EQ(count_of(console, "action : Application <host> is starting."), 1u);
    EXPECT_EQ(count_of(console, "action : <host> finished."), 2u);
    EXPECT_EQ(zt::global_root::s_instance.load(), nullptr);
}

TEST(exported_functions, cnf_file_name_set_before_init_wins_over_the_cnf_key) {
    scratch_dir dir;
    args a({"host", "-c=(no)", "-cnf=from_args.cnf"});
    std::string console = capture_console([&] {
        factory_create();
        // The name is set between create and init because it needs a manager to be stored in, and
        // must be there before init looks at the key.
        set_cnf_file_name("early.cnf");
        EXPECT_EQ(factory_init(a.argc(), a.argv()), 0);
        factory_destroy();
    });
    // The key reached the parameter manager as an ordinary (unknown) name.
    EXPECT_NE(console.find("Unregistered parameter: cnf"), std::string::npos);
}

TEST(exported_functions, a_second_create_replaces_the_manager) {
    scratch_dir dir;
    args a({"host", "-c=(no)"});
    capture_console([&] {
        factory_create();
        zt::global_root* first = zt::global_root::s_instance.load();
        factory_create();
        EXPECT_NE(zt::global_root::s_instance.load(), first);
        EXPECT_NE(zt::global_root::s_instance.load(), nullptr);
        // The replacement starts from scratch, so it needs its own init before it can run.
        EXPECT_EQ(factory_init(a.argc(), a.argv()), 0);
        EXPECT_EQ(run(), 0);
        factory_destroy();
    });
    EXPECT_EQ(zt::global_root::s_instance.load(), nullptr);
}

TEST(exported_functions, a_manager_left_alive_is_released_at_exit) {
    // The statement runs in a child process, so its exit does not end the test program and its
    // manager never appears in this one. std::exit runs the exit handlers and static destructors;
    // a crash while the manager is released there would keep the child from exiting with 0.
    EXPECT_EXIT(
        {
            scratch_dir dir;
            args a({"host", "-c=(no)"});
            factory_create();
            factory_init(a.argc(), a.argv());
            run();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
