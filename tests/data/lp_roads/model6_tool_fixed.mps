NAME          tool
ROWS
 N  obj
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      -3.000000000000e+00
    xfree     grow       4.000000000000e+00
    xfree     rrow       3.000000000000e+00
    xfix      obj       -1.000000000000e+00
    xfix      lrow       3.000000000000e+00
    xfix      grow       1.000000000000e+00
    xfix      erow      -3.000000000000e+00
    xfix      rrow      -3.000000000000e+00
    xneg      obj       -3.000000000000e+00
    xneg      lrow       4.000000000000e+00
    xneg      grow       1.000000000000e+00
    xneg      erow      -3.000000000000e+00
    xneg      rrow       3.000000000000e+00
    xinf      lrow      -3.000000000000e+00
    xinf      grow       3.000000000000e+00
    xinf      erow       3.000000000000e+00
    xinf      rrow       2.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    yint      obj        3.000000000000e+00
    yint      lrow       1.000000000000e+00
    yint      grow       2.000000000000e+00
    yint      erow       3.000000000000e+00
    yint      rrow       3.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    ybin      obj        1.000000000000e+00
    ybin      lrow       4.000000000000e+00
    ybin      grow      -1.000000000000e+00
    ybin      erow       4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    yinf      lrow      -2.000000000000e+00
    yinf      grow      -1.000000000000e+00
    yinf      erow      -4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    zempty    obj        0.000000000000e+00
RHS
    RHS       obj       -9.500000000000e+00
    RHS       lrow       9.000000000000e+00
    RHS       grow       6.000000000000e+00
    RHS       erow      -6.000000000000e+00
    RHS       rrow       1.000000000000e+00
RANGES
    RNG       rrow       5.000000000000e+00
BOUNDS
 FR BND       xfree     
 FX BND       xfix       2.000000000000e+00
 LO BND       xneg      -2.000000000000e+00
 UP BND       xneg       5.000000000000e+00
 LO BND       xinf       1.000000000000e+00
 LO BND       yint      -1.000000000000e+00
 UP BND       yint       1.000000000000e+00
 LO BND       ybin       0.000000000000e+00
 UP BND       ybin       1.000000000000e+00
 LO BND       yinf       0.000000000000e+00
 LO BND       zempty    -1.000000000000e+00
 UP BND       zempty     4.000000000000e+00
ENDATA
