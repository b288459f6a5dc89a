NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -3.           grow      4.          
    xfree     rrow      3.          
    xfix      OBJROW     -1.           lrow      3.          
    xfix      grow      1.             erow       -3.        
    xfix      rrow       -3.        
    xneg      OBJROW     -3.           lrow      4.          
    xneg      grow      1.             erow       -3.        
    xneg      rrow      3.          
    xinf      lrow       -3.           grow      3.          
    xinf      erow      3.             rrow      2.          
    yint      OBJROW    3.             lrow      1.          
    yint      grow      2.             erow      3.          
    yint      rrow      3.          
    ybin      OBJROW    1.             lrow      4.          
    ybin      grow       -1.           erow      4.          
    yinf      lrow       -2.           grow       -1.        
    yinf      erow       -4.        
RHS
    RHS       OBJROW     -9.5          lrow      9.          
    RHS       grow      6.             erow       -6.        
    RHS       rrow      1.          
RANGES
    RANGE     rrow      5.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -2.        
 UP BOUND     xneg      5.          
 LO BOUND     xinf      1.          
 LO BOUND     yint       -1.        
 UI BOUND     yint      1.          
 BV BOUND     ybin      1.          
 UI BOUND     yinf             1e+30
ENDATA
