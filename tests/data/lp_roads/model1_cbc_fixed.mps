NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      2.             grow       -4.        
    xfree     erow      4.             rrow      3.          
    xfix      OBJROW    2.             lrow      4.          
    xfix      grow       -3.           erow       -4.        
    xfix      rrow       -3.        
    xneg      OBJROW     -3.           lrow       -2.        
    xneg      erow       -1.           rrow       -2.        
    xinf      lrow       -3.           grow      1.          
    xinf      rrow      3.          
    yint      OBJROW     -2.           lrow       -4.        
    yint      grow      3.             rrow       -2.        
    ybin      OBJROW     -3.           grow       -2.        
    ybin      erow       -3.        
RHS
    RHS       OBJROW     -9.5          lrow      15.         
    RHS       grow       -10.          erow       -6.        
    RHS       rrow      6.          
RANGES
    RANGE     rrow      7.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      1.          
 LO BOUND     xinf      1.          
 LO BOUND     yint       -3.        
 UI BOUND     yint      1.          
 BV BOUND     ybin      1.          
ENDATA
