list(APPEND PY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/talv_binding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exact_numbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/python_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/factory_binding.cpp
)
