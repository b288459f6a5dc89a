NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow      2.             grow       -4.        
    xfree     rrow      3.          
    xfix      OBJROW    3.             lrow      2.          
    xfix      grow       -1.           erow      1.          
    xneg      OBJROW     -1.           lrow      1.          
    xneg      erow      4.          
    xinf      lrow       -4.           erow      2.          
    xinf      rrow       -2.        
    yint      OBJROW     -1.           lrow      4.          
    yint      grow       -3.           erow       -1.        
    ybin      OBJROW     -3.           rrow       -4.        
    yinf      lrow       -2.           erow       -2.        
    yinf      rrow       -2.        
RHS
    RHS       OBJROW    8.5            lrow       -4.        
    RHS       grow      1.             erow      13.         
RANGES
    RANGE     rrow      5.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -2.        
 UP BOUND     xneg      5.          
 LO BOUND     xinf      2.          
 LO BOUND     yint       -3.        
 UI BOUND     yint      2.          
 BV BOUND     ybin      1.          
 LO BOUND     yinf       -1.        
 UI BOUND     yinf             1e+30
ENDATA
