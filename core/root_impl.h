/*
 * Bundles the application pointer and the service objects of one root, so that constructing or
 * destroying this object does the same to each service.
 */
#pragma once
// The root's services, held by value; member order is the construction order.
#include "core/dispatcher.h"
#include "core/file_system.h"
#include "core/i_application.h"
#include "core/log_manager.h"
#include "core/network_manager.h"
#include "core/param_manager.h"
#include "core/profiler.h"
#include "core/thread_manager.h"

namespace zt {

class global_root_impl {
public:
    // The log manager takes the file system's address, so file_system must stay declared before it
    // and outlives it.
    explicit global_root_impl(i_application* app) : application(app), log_manager(&file_system) {}

    i_application* application;
    events::dispatcher dispatcher;
    fs::file_system file_system;
    logs::log_manager log_manager;
    net::network_manager network_manager;
    store::param_manager param_manager;
    stat::profiler profiler;
    threads::thread_manager thread_manager;
};

} // namespace zt
