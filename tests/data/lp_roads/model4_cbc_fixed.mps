NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -3.           grow       -2.        
    xfree     erow       -1.           rrow      1.          
    xfix      lrow      2.             grow      4.          
    xfix      erow      3.          
    xneg      OBJROW    2.             lrow       -1.        
    xneg      grow      1.             erow      4.          
    xneg      rrow       -2.        
    xinf      lrow       -4.           erow      4.          
    xinf      rrow       -3.        
    yint      OBJROW    1.             lrow       -3.        
    yint      grow      4.             erow       -2.        
    yint      rrow      3.          
    ybin      OBJROW     -2.           lrow      3.          
    ybin      grow       -1.        
    yinf      rrow       -1.        
RHS
    RHS       OBJROW     -8.5          lrow       -11.       
    RHS       grow      14.            erow      24.         
    RHS       rrow       -8.        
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
 UI BOUND     yinf             1e+30
ENDATA
