* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    8 (3 integer, 1 binary)
* Non-zeros:  22
* Format:     Fixed MPS
*
NAME          gen
ROWS
 N  R0000000
 L  lrow
 G  grow
 E  erow
 E  rrow
COLUMNS
    xfree     lrow                -3   rrow                 4
    xfix      R0000000             2   lrow                 3
    xfix      grow                 1   rrow                -1
    xneg      R0000000            -3   lrow                 2
    xneg      grow                 3   erow                 1
    xneg      rrow                 3
    xinf      lrow                -1   grow                -2
    xinf      erow                 1   rrow                -3
    M0000001  'MARKER'                 'INTORG'
    yint      R0000000            -2   lrow                -1
    yint      grow                 3   erow                 3
    ybin      R0000000            -3   lrow                 3
    ybin      grow                 4   erow                -3
    ybin      rrow                -4
    yinf      lrow                 2   erow                -2
    M0000002  'MARKER'                 'INTEND'
    zempty    lrow                 0   $ empty column
RHS
    RHS1      R0000000           9.5   lrow                 1
    RHS1      grow               -12   erow                -2
    RHS1      rrow               -12
RANGES
    RNG1      rrow                 1
BOUNDS
 FR BND1      xfree   
 FX BND1      xfix                 2
 LO BND1      xneg                -5
 UP BND1      xneg                 1
 LO BND1      xinf                 1
 LO BND1      yint                -3
 UP BND1      yint                 1
 UP BND1      ybin                 1
 LO BND1      yinf                -1
 PL BND1      yinf    
 UP BND1      zempty               4
ENDATA
