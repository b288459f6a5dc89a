# The vendored HiGHS library (third_party/highs), built static and position-independent into the
# core library. Its headers are system headers for our code, and its own warnings are not ours.
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(BUILD_CXX_EXE OFF CACHE BOOL "" FORCE)
set(ZLIB OFF CACHE BOOL "" FORCE)
add_subdirectory(${PROJECT_SOURCE_DIR}/third_party/highs ${PROJECT_BINARY_DIR}/third_party/highs EXCLUDE_FROM_ALL)
set_target_properties(highs PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(highs PRIVATE -w)
get_target_property(tvx_highs_includes highs INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(highs PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${tvx_highs_includes}")

# The log routing functions, the local MIP hook and the number text of the written files that the changed HiGHS
# sources call. They depend on nothing of ours: the LP module installs the sink that reaches the log manager at run
# time.
add_library(tvx_highs_log STATIC ${PROJECT_SOURCE_DIR}/engines/lp/highs_log/tvx_highs_log.cpp
    ${PROJECT_SOURCE_DIR}/engines/lp/highs_log/tvx_highs_log_c.cpp
    ${PROJECT_SOURCE_DIR}/engines/lp/highs_log/tvx_highs_hooks.cpp
    ${PROJECT_SOURCE_DIR}/engines/lp/highs_log/tvx_highs_numbers.cpp)
set_target_properties(tvx_highs_log PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(tvx_highs_log PUBLIC ${PROJECT_SOURCE_DIR}/engines/lp/highs_log)
# The C-locale helpers (core/c_locale.h) and the shortest decimal (math/shortest_decimal.h), header only, serve the
# changed HiGHS sources too.
target_include_directories(tvx_highs_log PRIVATE ${PROJECT_SOURCE_DIR})
# Linked by file, not as a target, so HiGHS's own export of its targets does not ask for it.
target_include_directories(highs PRIVATE ${PROJECT_SOURCE_DIR}/engines/lp/highs_log ${PROJECT_SOURCE_DIR})
target_link_libraries(highs $<TARGET_FILE:tvx_highs_log>)
add_dependencies(highs tvx_highs_log)
# HiGHS is built as its release configuration is, without its internal debugging assertions.
target_compile_definitions(highs PRIVATE NDEBUG)
