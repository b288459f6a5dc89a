list(APPEND CORE_RUNTIME_SOURCES
    base_random.cpp
    run_stop.cpp
    call_gate.cpp
    uuid.cpp
    zthread_pool.cpp
    thread_manager.cpp
    dispatcher.cpp
    message_queue_unit.cpp
    profiler.cpp
    library_loader.cpp
    socket_info.cpp
    syslog_sender.cpp
    icmp.cpp
    network_manager.cpp
)
