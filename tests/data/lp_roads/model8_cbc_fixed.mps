NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -2.           erow       -1.        
    xfree     rrow       -1.        
    xfix      OBJROW    3.             lrow       -4.        
    xfix      grow      4.          
    xneg      OBJROW     -1.           lrow       -3.        
    xneg      grow       -1.           erow       -1.        
    xneg      rrow       -2.        
    xinf      lrow      3.             rrow      4.          
    yint      OBJROW     -1.           lrow      3.          
    yint      erow      2.             rrow       -2.        
    ybin      OBJROW     -3.           lrow       -1.        
    ybin      erow       -3.        
RHS
    RHS       OBJROW    8.5            lrow       -7.        
    RHS       grow      4.             erow       -3.        
    RHS       rrow      9.          
RANGES
    RANGE     rrow      3.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -2.        
 UP BOUND     xneg      5.          
 LO BOUND     xinf      2.          
 LO BOUND     yint       -3.        
 UI BOUND     yint      2.          
 BV BOUND     ybin      1.          
ENDATA
