list(APPEND PY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/trampoline_call.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bxpr_binding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bxpr_array_binding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pbct_binding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pbct_classes_binding.cpp
)
