/*
 * Checks which root global_root::s_instance points to as roots come and go, and that a root's
 * services can be reached. The first test creates and destroys its roots by hand and needs the
 * pointer null at its start; the others borrow a root from root_scope. The last one logs through
 * print_log, which is passed no root, and looks for the line in the captured console text.
 */
#include "core/root.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/log_manager.h"
#include "test_support.h"

namespace {

using zt::global_root;

TEST(global_root, newest_live_root_is_the_instance) {
    ASSERT_EQ(global_root::s_instance.load(), nullptr);
    // Locals die in reverse order, so both apps outlive the roots that keep pointers to them.
    core_test::named_app app_a("a"), app_b("b");
    std::unique_ptr<global_root> a(global_root::create_instance(&app_a));
    EXPECT_EQ(global_root::s_instance.load(), a.get());
    EXPECT_EQ(a->application(), &app_a);
    auto* a_log = a->log_manager();
    std::unique_ptr<global_root> b(global_root::create_instance(&app_b));
    EXPECT_EQ(global_root::s_instance.load(), b.get());
    EXPECT_EQ(a->log_manager(), a_log); // the older root keeps its own services
    EXPECT_NE(b->log_manager(), a_log);
    EXPECT_EQ(b->application()->get_app_name(), "b");

    // Destroying the older root first leaves the newer one in place, and the other way round.
    a.reset();
    EXPECT_EQ(global_root::s_instance.load(), b.get());
    // With a gone, c is the newest for a moment; its deletion must bring b back, not leave null.
    std::unique_ptr<global_root> c(global_root::create_instance(&app_a));
    c.reset();
    EXPECT_EQ(global_root::s_instance.load(), b.get());
    b.reset();
    EXPECT_EQ(global_root::s_instance.load(), nullptr);
}

TEST(global_root, every_service_is_there_and_init_can_repeat) {
    core_test::root_scope scope;
    global_root& r = *scope.root;
    EXPECT_NE(r.dispatcher(), nullptr);
    EXPECT_NE(r.file_system(), nullptr);
    EXPECT_NE(r.log_manager(), nullptr);
    EXPECT_NE(r.network_manager(), nullptr);
    EXPECT_NE(r.param_manager(), nullptr);
    EXPECT_NE(r.profiler(), nullptr);
    EXPECT_NE(r.thread_manager(), nullptr);
    core_test::capture_console([&] {
        EXPECT_TRUE(r.init());
        EXPECT_TRUE(r.init());
    });
    r.finish();
    r.finish(); // finishing twice is harmless
}

TEST(global_root, log_manager_lives_through_the_root) {
    core_test::root_scope scope;
    scope.root->init();
    int calls = 0;
    const std::string out = core_test::capture_console([&] {
        zt::logs::print_log(zt::logs::info, zt::logs::core, 0, "f", 1, [&] {
            ++calls;
            return "through the root";
        });
    });
    // The text comes from a callback, so the count shows it was built exactly once for this line.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(out.find("{INFOR}|[core] through the root"), std::string::npos) << out;
    EXPECT_TRUE(zt::logs::filter_log(zt::logs::info, zt::logs::core, 0));
}

} // namespace
