NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -3.           grow      2.          
    xfix      OBJROW     -3.           grow       -2.        
    xfix      rrow       -2.        
    xneg      OBJROW    3.             lrow      2.          
    xneg      grow       -1.           erow       -1.        
    xneg      rrow       -2.        
    xinf      lrow      4.             grow       -3.        
    xinf      erow       -3.           rrow      3.          
    yint      OBJROW     -1.           lrow       -1.        
    yint      rrow      4.          
    ybin      OBJROW     -1.           lrow       -3.        
    ybin      rrow      2.          
RHS
    RHS       OBJROW    5.5            lrow      7.          
    RHS       grow       -10.          erow       -5.        
    RHS       rrow      11.         
RANGES
    RANGE     rrow      7.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      3.          
 LO BOUND     xinf      2.          
 LO BOUND     yint       -1.        
 UI BOUND     yint      3.          
 BV BOUND     ybin      1.          
ENDATA
