list(APPEND PY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bind_mdn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_static_string.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_zt_vector.cpp
)
list(APPEND PY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bind_formula_encoder.cpp)
