list(APPEND CORE_BASE_SOURCES
    product_info.cpp
    base_time.cpp
    file_system.cpp
    file_open.cpp
    file_delivery.cpp
    input_cache.cpp
    file_rights.cpp
    standard_streams.cpp
    output_file.cpp
    log_manager.cpp
    root.cpp
    stdio_file.cpp
    string_utils.cpp
    text_forms.cpp
    user_and_system_info.cpp
    input_data.cpp
)
