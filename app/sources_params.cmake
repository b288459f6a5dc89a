list(APPEND APP_SOURCES core_param.cpp)
