NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -3.           grow       -1.        
    xfix      OBJROW    3.             grow       -2.        
    xfix      rrow       -1.        
    xneg      OBJROW     -1.           lrow      1.          
    xneg      erow      2.          
    xinf      grow      3.             rrow      3.          
    yint      OBJROW     -3.           lrow      3.          
    yint      grow      2.             erow      1.          
    yint      rrow       -3.        
    ybin      OBJROW    1.             lrow       -1.        
    ybin      grow       -2.           erow      3.          
    ybin      rrow       -3.        
RHS
    RHS       OBJROW    7.5            lrow      1.          
    RHS       grow      4.             erow       -4.        
    RHS       rrow      7.          
RANGES
    RANGE     rrow      1.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      2.          
 LO BOUND     xinf      3.          
 LO BOUND     yint       -3.        
 UI BOUND     yint      3.          
 BV BOUND     ybin      1.          
ENDATA
