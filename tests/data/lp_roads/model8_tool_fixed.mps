NAME          tool
ROWS
 N  obj
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       2.000000000000e+00
    xfree     grow      -4.000000000000e+00
    xfree     rrow       3.000000000000e+00
    xfix      obj        3.000000000000e+00
    xfix      lrow       2.000000000000e+00
    xfix      grow      -1.000000000000e+00
    xfix      erow       1.000000000000e+00
    xneg      obj       -1.000000000000e+00
    xneg      lrow       1.000000000000e+00
    xneg      erow       4.000000000000e+00
    xinf      lrow      -4.000000000000e+00
    xinf      erow       2.000000000000e+00
    xinf      rrow      -2.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    yint      obj       -1.000000000000e+00
    yint      lrow       4.000000000000e+00
    yint      grow      -3.000000000000e+00
    yint      erow      -1.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    ybin      obj       -3.000000000000e+00
    ybin      rrow      -4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    yinf      lrow      -2.000000000000e+00
    yinf      erow      -2.000000000000e+00
    yinf      rrow      -2.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    zempty    obj        0.000000000000e+00
RHS
    RHS       obj        8.500000000000e+00
    RHS       lrow      -4.000000000000e+00
    RHS       grow       1.000000000000e+00
    RHS       erow       1.300000000000e+01
RANGES
    RNG       rrow       5.000000000000e+00
BOUNDS
 FR BND       xfree     
 FX BND       xfix       2.000000000000e+00
 LO BND       xneg      -2.000000000000e+00
 UP BND       xneg       5.000000000000e+00
 LO BND       xinf       2.000000000000e+00
 LO BND       yint      -3.000000000000e+00
 UP BND       yint       2.000000000000e+00
 LO BND       ybin       0.000000000000e+00
 UP BND       ybin       1.000000000000e+00
 LO BND       yinf      -1.000000000000e+00
 LO BND       zempty    -1.000000000000e+00
 UP BND       zempty     5.000000000000e+00
ENDATA
