list(APPEND APP_SOURCES
    algorithm_general.cpp
    algorithm_base.cpp
    application.cpp
    application_run.cpp
    base_factory.cpp
    base_factory_services.cpp
    engine_registry.cpp
    engine_placeholders.cpp
    model_bridge.cpp
    one_plus_one_generator.cpp
    main_dll.cpp
)
