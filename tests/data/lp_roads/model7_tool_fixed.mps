NAME          tool
ROWS
 N  obj
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      -2.000000000000e+00
    xfree     grow       4.000000000000e+00
    xfree     erow      -1.000000000000e+00
    xfix      obj        2.000000000000e+00
    xfix      grow       1.000000000000e+00
    xneg      obj        3.000000000000e+00
    xneg      lrow       3.000000000000e+00
    xneg      grow       2.000000000000e+00
    xneg      erow      -2.000000000000e+00
    xneg      rrow      -1.000000000000e+00
    xinf      lrow      -4.000000000000e+00
    xinf      grow      -1.000000000000e+00
    xinf      erow       2.000000000000e+00
    xinf      rrow       2.000000000000e+00
    MARKER                 'MARKER'                 'INTORG'
    yint      obj       -1.000000000000e+00
    yint      lrow      -2.000000000000e+00
    yint      grow       4.000000000000e+00
    yint      erow      -2.000000000000e+00
    yint      rrow       2.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    ybin      lrow       2.000000000000e+00
    ybin      grow      -1.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    MARKER                 'MARKER'                 'INTORG'
    yinf      lrow      -3.000000000000e+00
    yinf      grow       2.000000000000e+00
    yinf      erow       2.000000000000e+00
    yinf      rrow      -4.000000000000e+00
    MARKER                 'MARKER'                 'INTEND'
    zempty    obj        0.000000000000e+00
RHS
    RHS       obj        4.500000000000e+00
    RHS       lrow      -1.500000000000e+01
    RHS       grow       6.000000000000e+00
    RHS       erow       2.000000000000e+00
    RHS       rrow       1.100000000000e+01
RANGES
    RNG       rrow       3.000000000000e+00
BOUNDS
 FR BND       xfree     
 FX BND       xfix       2.000000000000e+00
 LO BND       xneg      -2.000000000000e+00
 UP BND       xneg       3.000000000000e+00
 LO BND       xinf       3.000000000000e+00
 LO BND       yint      -1.000000000000e+00
 UP BND       yint       6.000000000000e+00
 LO BND       ybin       0.000000000000e+00
 UP BND       ybin       1.000000000000e+00
 LO BND       yinf       0.000000000000e+00
 LO BND       zempty    -1.000000000000e+00
 UP BND       zempty     3.000000000000e+00
ENDATA
