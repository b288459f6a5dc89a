# tvx_module(<name> SOURCES <files...> [DEPS <tvx modules or libraries...>])
# Defines the object library tvx_<name> for one product folder and registers it in talvex_core.
function(tvx_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
    add_library(tvx_${name} OBJECT ${M_SOURCES})
    target_include_directories(tvx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(tvx_${name} PUBLIC Threads::Threads)
    # Product modules are named without the tvx_ prefix and may be defined later (or not yet exist);
    # anything else (containing "::" or a path) is an ordinary library.
    set(product_modules core app math model bxpr pbl dade dade_engine vaza rure zavi mxpr lp encoder)
    foreach(d IN LISTS M_DEPS)
        if(d IN_LIST product_modules)
            target_link_libraries(tvx_${name} PUBLIC $<TARGET_NAME_IF_EXISTS:tvx_${d}>)
        else()
            target_link_libraries(tvx_${name} PUBLIC ${d})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TVX_MODULES tvx_${name})
endfunction()

# tvx_test(<name> SOURCES <files...> [LIBS <extra libraries...>] [LABELS <labels...>] [SERIAL]
#          [TIMEOUT <seconds>])
# One GoogleTest executable linked against the whole core library; every TEST is a ctest case.
# TIMEOUT is each case's hang guard (600 s unless given): a case of minutes on an idle machine
# takes several times that on one busy on every core, and gets a guard to match.
include(GoogleTest)
function(tvx_test name)
    cmake_parse_arguments(T "SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE talvex_core GTest::gtest GTest::gtest_main ${T_LIBS})
    target_compile_definitions(${name} PRIVATE TVX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    # SERIAL: timed tests that measure the process itself run alone, not beside a loaded ctest -j.
    set(serial "")
    if(T_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    # The thread sanitizer's job builds only the tests it runs (target threads_tests).
    if("threads" IN_LIST T_LABELS)
        set_property(GLOBAL APPEND PROPERTY TVX_THREADS_TESTS ${name})
    endif()
    if(T_LABELS)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} ${serial})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT} ${serial})
    endif()
endfunction()

# tvx_fuzz(<name> SOURCES <files...> MODULE <tvx module> [LINK <tvx modules...>])
# A libFuzzer target. In a TVX_FUZZ build (clang) it is the fuzzer, the module under test built with
# coverage; in every other build the same sources with a replay driver (tests/fuzz/seed_replay.cpp)
# run the inputs named on the command line once each, as the fuzzer runs named files, so every build
# checks its targets on their seeds (the fuzz_seeds test). With LINK the target takes only those
# modules' objects (list every one it needs), so a fuzz build does not have to compile the folders
# the target does not reach; without it, the whole core library.
function(tvx_fuzz name)
    cmake_parse_arguments(F "" "MODULE" "SOURCES;LINK" ${ARGN})
    if(TVX_FUZZ)
        if(F_MODULE)
            target_compile_options(${F_MODULE} PRIVATE -fsanitize=fuzzer-no-link)
        endif()
        add_executable(${name} ${F_SOURCES})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/seed_replay.cpp)
    endif()
    if(F_LINK)
        target_link_libraries(${name} PRIVATE ${F_LINK})
    else()
        target_link_libraries(${name} PRIVATE talvex_core)
    endif()
endfunction()
