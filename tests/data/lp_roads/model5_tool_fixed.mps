NAME          tool
ROWS
 N  obj
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      -2.000000000000e+00
    xfree     grow      -1.000000000000e+00
    xfree     rrow       4.000000000000e+00
    xfix      obj        3.000000000000e+00
    xfix      lrow       1.000000000000e+00
    xfix      grow       3.000000000000e+00
    xfix      erow       1.000000000000e+00
    xfix      rrow       1.000000000000e+00
    xneg      obj       -1.000000000000e+00
    xneg      grow       2.000000000000e+00
    xneg      erow       4.000000000000e+00
    xneg      rrow      -2.000000000000e+00
    xinf      lrow       3.000000000000e+00
    xinf      grow      -2.000000000000e+00
    xinf      erow      -4.000000000000e+00
    xinf      rrow       3.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    yint      obj       -3.000000000000e+00
    yint      lrow      -1.000000000000e+00
    yint      rrow       4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    ybin      obj        1.000000000000e+00
    ybin      lrow      -4.000000000000e+00
    ybin      erow      -1.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    yinf      obj        0.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    zempty    obj        0.000000000000e+00
RHS
    RHS       obj        7.500000000000e+00
    RHS       lrow       1.100000000000e+01
    RHS       grow      -7.000000000000e+00
    RHS       erow      -1.800000000000e+01
    RHS       rrow       1.700000000000e+01
RANGES
    RNG       rrow       5.000000000000e+00
BOUNDS
 FR BND       xfree     
 FX BND       xfix       2.000000000000e+00
 LO BND       xneg      -5.000000000000e+00
 UP BND       xneg       2.000000000000e+00
 LO BND       xinf       3.000000000000e+00
 LO BND       yint      -3.000000000000e+00
 UP BND       yint       3.000000000000e+00
 LO BND       ybin       0.000000000000e+00
 UP BND       ybin       1.000000000000e+00
 LO BND       yinf      -1.000000000000e+00
 LO BND       zempty    -2.000000000000e+00
 UP BND       zempty     4.000000000000e+00
ENDATA
