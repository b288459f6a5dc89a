NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      2.             grow      4.          
    xfree     erow      3.             rrow      3.          
    xfix      OBJROW     -1.           lrow      2.          
    xfix      grow      2.             rrow      3.          
    xneg      OBJROW     -3.           lrow      2.          
    xneg      grow      4.             erow       -4.        
    xneg      rrow       -4.        
    xinf      lrow      2.             grow      1.          
    xinf      erow       -1.           rrow       -2.        
    yint      OBJROW    3.             grow      1.          
    yint      erow       -3.           rrow      3.          
    ybin      OBJROW    1.             lrow      1.          
    ybin      grow      3.             erow       -3.        
    ybin      rrow       -3.        
RHS
    RHS       OBJROW     -9.5          lrow      10.         
    RHS       grow      7.             erow       -5.        
    RHS       rrow      1.          
RANGES
    RANGE     rrow      3.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -2.        
 UP BOUND     xneg      5.          
 LO BOUND     xinf      1.          
 LO BOUND     yint       -1.        
 UI BOUND     yint      1.          
 BV BOUND     ybin      1.          
ENDATA
