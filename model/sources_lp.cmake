list(APPEND MODEL_EXTRA_SOURCES lp_storage.cpp lp_model.cpp lp_model_checks.cpp witness_interpreter_lp.cpp)
