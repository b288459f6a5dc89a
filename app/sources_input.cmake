list(APPEND APP_SOURCES input_data.cpp)
