# Expression nodes, context, builders, simplification, Tseytin encoding, text output.
list(APPEND BXPR_SOURCES
    builders.cpp
    context.cpp
    expr.cpp
    simplify.cpp
    text.cpp
    tseytin.cpp
    version.cpp
)
