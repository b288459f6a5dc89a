NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -2.           grow       -1.        
    xfree     rrow      4.          
    xfix      OBJROW    3.             lrow      1.          
    xfix      grow      3.             erow      1.          
    xfix      rrow      1.          
    xneg      OBJROW     -1.           grow      2.          
    xneg      erow      4.             rrow       -2.        
    xinf      lrow      3.             grow       -2.        
    xinf      erow       -4.           rrow      3.          
    yint      OBJROW     -3.           lrow       -1.        
    yint      rrow      4.          
    ybin      OBJROW    1.             lrow       -4.        
    ybin      erow       -1.        
RHS
    RHS       OBJROW    7.5            lrow      11.         
    RHS       grow       -7.           erow       -18.       
    RHS       rrow      17.         
RANGES
    RANGE     rrow      5.          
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
