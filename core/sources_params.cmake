find_package(nlohmann_json REQUIRED)
list(APPEND CORE_PARAMS_SOURCES
    json_box.cpp
    param_manager.cpp
    param_manager_io.cpp
    param_store.cpp
    param_text.cpp
    core_param.cpp
)
list(APPEND CORE_DEPS nlohmann_json::nlohmann_json)
