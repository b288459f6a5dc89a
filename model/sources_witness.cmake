list(APPEND MODEL_EXTRA_SOURCES witness_data.cpp witness_interpreter.cpp)
