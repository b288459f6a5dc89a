NAME          tool
ROWS
 N  obj
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      -1.000000000000e+00
    xfree     grow       2.000000000000e+00
    xfree     rrow       2.000000000000e+00
    xfix      obj        1.000000000000e+00
    xfix      grow       1.000000000000e+00
    xfix      erow       3.000000000000e+00
    xfix      rrow      -4.000000000000e+00
    xneg      obj       -3.000000000000e+00
    xneg      lrow      -3.000000000000e+00
    xneg      grow      -4.000000000000e+00
    xneg      erow      -4.000000000000e+00
    xneg      rrow      -2.000000000000e+00
    xinf      grow       2.000000000000e+00
    xinf      rrow       3.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    yint      lrow       2.000000000000e+00
    yint      rrow      -3.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    ybin      obj        3.000000000000e+00
    ybin      erow       2.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    yinf      grow      -3.000000000000e+00
    yinf      erow       1.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    zempty    obj        0.000000000000e+00
RHS
    RHS       obj        7.500000000000e+00
    RHS       lrow       1.100000000000e+01
    RHS       grow       1.300000000000e+01
    RHS       erow       1.400000000000e+01
    RHS       rrow      -3.000000000000e+00
RANGES
    RNG       rrow       3.000000000000e+00
BOUNDS
 FR BND       xfree     
 FX BND       xfix       2.000000000000e+00
 LO BND       xneg      -5.000000000000e+00
 UP BND       xneg       2.000000000000e+00
 LO BND       xinf       2.000000000000e+00
 LO BND       yint      -2.000000000000e+00
 UP BND       yint       6.000000000000e+00
 LO BND       ybin       0.000000000000e+00
 UP BND       ybin       1.000000000000e+00
 LO BND       yinf       0.000000000000e+00
 LO BND       zempty     0.000000000000e+00
 UP BND       zempty     3.000000000000e+00
ENDATA
