NAME          edges
ROWS
 N  Obj     
 N  c1      
 N  r1      
 L  //r     
 E   r      
COLUMNS
    MARK0000  'MARKER'                 'INTORG'
    abcdefgh  Obj       1500
    abcdefgh  c1        0.30000000000000004
    abcdefgh  //r       1
    abcdefgh   r        2147483648
    MARK0001  'MARKER'                 'INTEND'
    ROWS      Obj       -2.5
    ROWS       r        2147483648
    MARK0002  'MARKER'                 'INTORG'
    x2        Obj       -1e+20
    x2        //r       -1
    x2         r        0.30000000000000004
    MARK0003  'MARKER'                 'INTEND'
    //y       c1        0.30000000000000004
    //y       r1        -1
    //y        r        3
    MARK0004  'MARKER'                 'INTORG'
    x4        Obj       -2147483649
    x4        c1        0.30000000000000004
    x4        r1        0.30000000000000004
    x4         r        0.1
    MARK0005  'MARKER'                 'INTEND'
RHS
    RHS_V     //r       1501.5
    RHS_V      r        1e+19
RANGES
    RANGE     //r       1.5
BOUNDS
 LI BOUND     abcdefgh  1500
 UI BOUND     abcdefgh  9007199254740992
 LO BOUND     ROWS      2
 SI BOUND     ROWS      10
 UI BOUND     x2        0.1
 FX BOUND     //y       9007199254740992
 LI BOUND     x4        2147483648
ENDATA
