list(APPEND PY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vevo_wrap_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vevo_wrap_query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vevo_wrap_callback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_vevo_module.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_vevo_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_vevo_solver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_vevo_callback.cpp
)
