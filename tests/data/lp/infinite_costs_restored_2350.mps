NAME          edges
OBJSENSE
  MAX
ROWS
 N  Obj     
 G  r0      
 E  r1      
 G  /c1     
 G  d0      
 L  d1      
 L  d2      
COLUMNS
    MARK0000  'MARKER'                 'INTORG'
    /x        r0        0.30000000000000004
    /x        d0        3
    /x        d1        1
    /x        d2        1
    123       Obj       -1e+20
    123       r0        0.1
    123       r1        1e-07
    123       d2        1
    MARK0001  'MARKER'                 'INTEND'
    q.7       r1        -1
    q.7       /c1       3
    q.7       d0        2
    q.7       d1        2
    q.7       d2        1
    MARK0002  'MARKER'                 'INTORG'
    x3        Obj       1500
    x3        r1        1e-07
    x3        /c1       1
    x3        d2        2
    x4        Obj       10
    x4        r1        2147483648
    x4        d0        3
    x4        d1        3
    x4        d2        3
    MARK0003  'MARKER'                 'INTEND'
    x5        Obj       9007199254740992
    x5        r0        1e-07
    x5        r1        2147483648
    x5        /c1       0.30000000000000004
    x5        d0        2
    x5        d1        3
    x5        d2        3
    MARK0004  'MARKER'                 'INTORG'
    x6        Obj       2147483647
    x6        r0        0.30000000000000004
    x6        r1        3
     b        Obj       -1e+20
     b        r0        0.1
     b        d1        3
    MARK0005  'MARKER'                 'INTEND'
    //y       Obj       1e+19
    //y       d0        2
    MARK0006  'MARKER'                 'INTORG'
    x9        Obj       1500
    x9        r0        -1
    x9        r1        0.1
    x9        /c1       3
    x9        d1        2
    free      Obj       -1e+20
    free      r0        2147483648
    free      r1        3
    free      d1        3
    free      d2        3
    MARK0007  'MARKER'                 'INTEND'
    x         Obj       -2.5
    x         r1        1
    x         /c1       -1
    x         d1        1
    MARK0008  'MARKER'                 'INTORG'
    x12       Obj       -10
    x12       r0        1
    x12       d1        1
    x12       d2        1
    x13       d1        2
    MARK0009  'MARKER'                 'INTEND'
    x14       r0        -1
    MARK0010  'MARKER'                 'INTORG'
    x15       Obj       0.30000000000000004
    x15       r1        1e-07
    x15       d0        3
    x15       d1        2
    x16       Obj       1500
    x16       r0        1
    x16       /c1       1e-07
    x16       d1        1
    x16       d2        3
    MARK0011  'MARKER'                 'INTEND'
    x17       Obj       0.30000000000000004
    x17       r0        2147483648
    x17       r1        -1
    x17       /c1       2147483648
    x17       d0        1
    x17       d1        3
    MARK0012  'MARKER'                 'INTORG'
    x18       r0        3
    x18       /c1       0.1
    x18       d1        1
    x19       Obj       1e+20
    x19       r1        1
    x19       d1        1
    MARK0013  'MARKER'                 'INTEND'
    x20       Obj       -1e+20
    x20       r0        -1
    x20       r1        0.1
    x20       /c1       2147483648
    x20       d1        2
    MARK0014  'MARKER'                 'INTORG'
    x21       Obj       -2147483648
    x21       r1        1
    x21       /c1       -1
    x22       Obj       -1e+19
    x22       /c1       0.1
    x22       d1        3
    x22       d2        1
    MARK0015  'MARKER'                 'INTEND'
    x23       Obj       -9007199254740992
    x23       r0        1
    x23       r1        0.1
    x23       d1        3
    x23       d2        3
RHS
    RHS_V     r0        0.1
    RHS_V     r1        1e+19
    RHS_V     /c1       1e+19
    RHS_V     d0        0.66
    RHS_V     d1        13.77
    RHS_V     d2        7.8
RANGES
    RANGE     d0        1.3499999999999996
    RANGE     d1        4.629999999999999
    RANGE     d2        3.3199999999999994
BOUNDS
 MI BOUND     /x      
 UI BOUND     /x        0.30000000000000004
 UI BOUND     123       0.1
 LO BOUND     q.7       1500
 UP BOUND     q.7       9007199254740992
 LI BOUND     x3        1e-300
 LI BOUND     x4        0.30000000000000004
 UI BOUND     x4        1500
 LO BOUND     x5        -2147483649
 MI BOUND     x6      
 UI BOUND     x6        10
 LI BOUND      b        2147483647
 MI BOUND     //y     
 UP BOUND     //y       -2147483648
 FX BOUND     x9        -10
 LI BOUND     free      1e+19
 MI BOUND     x       
 UP BOUND     x         2147483647
 LI BOUND     x12       1500
 LI BOUND     x13       9007199254740992
 LO BOUND     x14       1e+19
 LI BOUND     x15       -1e+19
 UI BOUND     x15       -2147483648
 LI BOUND     x16       -0.1
 MI BOUND     x17     
 UP BOUND     x17       0.30000000000000004
 LI BOUND     x18       -2147483648
 UI BOUND     x18       2147483648
 LI BOUND     x19       -1e+19
 UI BOUND     x19       -0.1
 LO BOUND     x20       10
 UP BOUND     x20       1500
 UI BOUND     x21       300
 MI BOUND     x22     
 UI BOUND     x22       0.30000000000000004
 FR BOUND     x23     
ENDATA
