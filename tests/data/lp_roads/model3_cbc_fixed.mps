NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -1.           rrow      3.          
    xfix      OBJROW    1.             grow       -3.        
    xfix      erow       -3.        
    xneg      OBJROW     -3.           grow       -4.        
    xneg      erow       -1.           rrow      1.          
    xinf      lrow       -3.           grow      3.          
    xinf      erow      4.             rrow      4.          
    yint      erow       -2.           rrow       -2.        
    ybin      OBJROW    3.             lrow      2.          
    ybin      grow      2.             rrow       -1.        
RHS
    RHS       OBJROW    7.5            lrow       -6.        
    RHS       grow      7.             rrow      4.          
RANGES
    RANGE     rrow      5.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      2.          
 LO BOUND     xinf      2.          
 LO BOUND     yint       -2.        
 UI BOUND     yint      6.          
 BV BOUND     ybin      1.          
ENDATA
