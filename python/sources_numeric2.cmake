list(APPEND PY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bind_dense.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bind_sparse.cpp
)
