list(APPEND BXPR_SOURCES
    sat.cpp
    glu/solver.cpp
    glu/search.cpp
    glu/reloc.cpp
)
