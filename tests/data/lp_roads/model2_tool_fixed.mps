NAME          tool
ROWS
 N  obj
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      -1.000000000000e+00
    xfree     grow      -1.000000000000e+00
    xfree     erow      -3.000000000000e+00
    xfree     rrow       3.000000000000e+00
    xfix      obj       -3.000000000000e+00
    xfix      lrow       2.000000000000e+00
    xfix      grow      -3.000000000000e+00
    xfix      rrow      -3.000000000000e+00
    xneg      obj        3.000000000000e+00
    xneg      lrow       4.000000000000e+00
    xneg      erow      -4.000000000000e+00
    xinf      lrow      -1.000000000000e+00
    xinf      erow      -2.000000000000e+00
    xinf      rrow       3.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    yint      obj       -1.000000000000e+00
    yint      lrow      -3.000000000000e+00
    yint      grow      -1.000000000000e+00
    yint      erow      -2.000000000000e+00
    yint      rrow       3.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    ybin      obj       -1.000000000000e+00
    ybin      lrow      -4.000000000000e+00
    ybin      erow       3.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    yinf      lrow      -3.000000000000e+00
    yinf      erow       4.000000000000e+00
    yinf      rrow      -4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    zempty    obj        0.000000000000e+00
RHS
    RHS       obj        5.500000000000e+00
    RHS       lrow      -4.000000000000e+00
    RHS       grow      -8.000000000000e+00
    RHS       erow      -2.000000000000e+00
    RHS       rrow       4.000000000000e+00
RANGES
    RNG       rrow       3.000000000000e+00
BOUNDS
 FR BND       xfree     
 FX BND       xfix       2.000000000000e+00
 LO BND       xneg      -5.000000000000e+00
 UP BND       xneg       3.000000000000e+00
 LO BND       xinf       2.000000000000e+00
 LO BND       yint      -1.000000000000e+00
 UP BND       yint       3.000000000000e+00
 LO BND       ybin       0.000000000000e+00
 UP BND       ybin       1.000000000000e+00
 LO BND       yinf       0.000000000000e+00
 LO BND       zempty     0.000000000000e+00
 UP BND       zempty     5.000000000000e+00
ENDATA
