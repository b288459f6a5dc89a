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
    xfree     lrow                -2   grow                 4
    xfree     erow                -1
    xfix      R0000000             2   grow                 1
    xneg      R0000000             3   lrow                 3
    xneg      grow                 2   erow                -2
    xneg      rrow                -1
    xinf      lrow                -4   grow                -1
    xinf      erow                 2   rrow                 2
    M0000001  'MARKER'                 'INTORG'
    yint      R0000000            -1   lrow                -2
    yint      grow                 4   erow                -2
    yint      rrow                 2
    ybin      lrow                 2   grow                -1
    yinf      lrow                -3   grow                 2
    yinf      erow                 2   rrow                -4
    M0000002  'MARKER'                 'INTEND'
    zempty    lrow                 0   $ empty column
RHS
    RHS1      R0000000          -4.5   lrow               -15
    RHS1      grow                 6   erow                 2
    RHS1      rrow                 8
RANGES
    RNG1      rrow                 3
BOUNDS
 FR BND1      xfree   
 FX BND1      xfix                 2
 LO BND1      xneg                -2
 UP BND1      xneg                 3
 LO BND1      xinf                 3
 LO BND1      yint                -1
 UP BND1      yint                 6
 UP BND1      ybin                 1
 PL BND1      yinf    
 LO BND1      zempty              -1
 UP BND1      zempty               3
ENDATA
