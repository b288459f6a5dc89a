NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -1.           grow       -1.        
    xfree     erow       -3.           rrow      3.          
    xfix      OBJROW     -3.           lrow      2.          
    xfix      grow       -3.           rrow       -3.        
    xneg      OBJROW    3.             lrow      4.          
    xneg      erow       -4.        
    xinf      lrow       -1.           erow       -2.        
    xinf      rrow      3.          
    yint      OBJROW     -1.           lrow       -3.        
    yint      grow       -1.           erow       -2.        
    yint      rrow      3.          
    ybin      OBJROW     -1.           lrow       -4.        
    ybin      erow      3.          
    yinf      lrow       -3.           erow      4.          
    yinf      rrow       -4.        
RHS
    RHS       OBJROW    5.5            lrow       -4.        
    RHS       grow       -8.           erow       -2.        
    RHS       rrow      4.          
RANGES
    RANGE     rrow      3.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      3.          
 LO BOUND     xinf      2.          
 LO BOUND     yint       -1.        
 UI BOUND     yint      3.          
 BV BOUND     ybin      1.          
 UI BOUND     yinf             1e+30
ENDATA
