NAME          tool
ROWS
 N  obj
 L  l row
 G  g row
 E  e row
 L  r row
COLUMNS
    x free    l row     -3.000000000000e+00
    x free    g row      4.000000000000e+00
    x free    r row      3.000000000000e+00
    x fix     obj       -1.000000000000e+00
    x fix     l row      3.000000000000e+00
    x fix     g row      1.000000000000e+00
    x fix     e row     -3.000000000000e+00
    x fix     r row     -3.000000000000e+00
    x neg     obj       -3.000000000000e+00
    x neg     l row      4.000000000000e+00
    x neg     g row      1.000000000000e+00
    x neg     e row     -3.000000000000e+00
    x neg     r row      3.000000000000e+00
    x inf     l row     -3.000000000000e+00
    x inf     g row      3.000000000000e+00
    x inf     e row      3.000000000000e+00
    x inf     r row      2.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    y int     obj        3.000000000000e+00
    y int     l row      1.000000000000e+00
    y int     g row      2.000000000000e+00
    y int     e row      3.000000000000e+00
    y int     r row      3.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    y bin     obj        1.000000000000e+00
    y bin     l row      4.000000000000e+00
    y bin     g row     -1.000000000000e+00
    y bin     e row      4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    y inf     l row     -2.000000000000e+00
    y inf     g row     -1.000000000000e+00
    y inf     e row     -4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    z empty   obj        0.000000000000e+00
RHS
    RHS       obj       -9.500000000000e+00
    RHS       l row      9.000000000000e+00
    RHS       g row      6.000000000000e+00
    RHS       e row     -6.000000000000e+00
    RHS       r row      1.000000000000e+00
RANGES
    RNG       r row      5.000000000000e+00
BOUNDS
 FR BND       x free    
 FX BND       x fix      2.000000000000e+00
 LO BND       x neg     -2.000000000000e+00
 UP BND       x neg      5.000000000000e+00
 LO BND       x inf      1.000000000000e+00
 LO BND       y int     -1.000000000000e+00
 UP BND       y int      1.000000000000e+00
 LO BND       y bin      0.000000000000e+00
 UP BND       y bin      1.000000000000e+00
 LO BND       y inf      0.000000000000e+00
 LO BND       z empty   -1.000000000000e+00
 UP BND       z empty    4.000000000000e+00
ENDATA
