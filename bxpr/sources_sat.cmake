list(APPEND BXPR_SOURCES
    glu/solver.cpp
    glu/search.cpp
    glu/reloc.cpp
)
