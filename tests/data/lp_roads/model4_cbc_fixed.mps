NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      1.             grow       -4.        
    xfree     erow       -4.           rrow      4.          
    xfix      grow       -2.        
    xneg      OBJROW    2.             lrow      2.          
    xneg      erow       -1.        
    xinf      lrow       -1.           grow      4.          
    xinf      erow       -1.           rrow       -1.        
    yint      OBJROW    1.             lrow       -4.        
    yint      grow      1.             erow      3.          
    yint      rrow      1.          
    ybin      OBJROW     -2.           lrow       -3.        
    ybin      erow      4.          
RHS
    RHS       OBJROW     -8.5          lrow       -2.        
    RHS       grow      6.             erow       -2.        
RANGES
    RANGE     rrow      5.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -1.        
 UP BOUND     xneg      5.          
 LO BOUND     xinf      3.          
 LO BOUND     yint       -2.        
 UI BOUND     yint      5.          
 BV BOUND     ybin      1.          
ENDATA
