# Expression nodes, context, builders, simplification, form rewrites, normal forms, Tseytin encoding,
# composition and restriction, iterators, text and DOT output, arrays.
list(APPEND BXPR_SOURCES
    array.cpp
    builders.cpp
    compose.cpp
    context.cpp
    expr.cpp
    iterators.cpp
    normal_forms.cpp
    simplify.cpp
    text.cpp
    transforms.cpp
    tseytin.cpp
    version.cpp
)
