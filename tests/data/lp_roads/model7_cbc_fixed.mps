NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -1.           erow       -1.        
    xfree     rrow       -3.        
    xfix      OBJROW    2.             grow      4.          
    xfix      erow      4.             rrow       -2.        
    xneg      OBJROW    3.             erow       -1.        
    xneg      rrow      2.          
    xinf      lrow      3.             grow      2.          
    xinf      erow      2.             rrow      4.          
    yint      OBJROW     -1.           lrow       -4.        
    yint      grow       -2.           erow       -3.        
    ybin      lrow       -2.           grow       -3.        
    ybin      erow       -1.        
RHS
    RHS       OBJROW    4.5            lrow      3.          
    RHS       grow      7.             erow      8.          
    RHS       rrow      10.         
RANGES
    RANGE     rrow      5.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -2.        
 UP BOUND     xneg      3.          
 LO BOUND     xinf      3.          
 LO BOUND     yint       -1.        
 UI BOUND     yint      6.          
 BV BOUND     ybin      1.          
ENDATA
