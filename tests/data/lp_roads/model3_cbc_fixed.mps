NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -1.           grow      2.          
    xfree     rrow      2.          
    xfix      OBJROW    1.             grow      1.          
    xfix      erow      3.             rrow       -4.        
    xneg      OBJROW     -3.           lrow       -3.        
    xneg      grow       -4.           erow       -4.        
    xneg      rrow       -2.        
    xinf      grow      2.             rrow      3.          
    yint      lrow      2.             rrow       -3.        
    ybin      OBJROW    3.             erow      2.          
    yinf      grow       -3.           erow      1.          
RHS
    RHS       OBJROW    7.5            lrow      11.         
    RHS       grow      13.            erow      14.         
    RHS       rrow       -3.        
RANGES
    RANGE     rrow      3.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      2.          
 LO BOUND     xinf      2.          
 LO BOUND     yint       -2.        
 UI BOUND     yint      6.          
 BV BOUND     ybin      1.          
 UI BOUND     yinf             1e+30
ENDATA
