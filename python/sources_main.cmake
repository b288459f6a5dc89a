list(APPEND PY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bind_enums.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_lp_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_sat_storage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_lp_storage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stop_on_interrupt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/service_gate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/service_use.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interpreter_end.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stream_flush.cpp
)
