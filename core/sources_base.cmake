list(APPEND CORE_BASE_SOURCES
    product_info.cpp
)
