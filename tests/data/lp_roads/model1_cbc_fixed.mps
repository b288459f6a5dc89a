NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -3.           rrow      4.          
    xfix      OBJROW    2.             lrow      3.          
    xfix      grow      1.             rrow       -1.        
    xneg      OBJROW     -3.           lrow      2.          
    xneg      grow      3.             erow      1.          
    xneg      rrow      3.          
    xinf      lrow       -1.           grow       -2.        
    xinf      erow      1.             rrow       -3.        
    yint      OBJROW     -2.           lrow       -1.        
    yint      grow      3.             erow      3.          
    ybin      OBJROW     -3.           lrow      3.          
    ybin      grow      4.             erow       -3.        
    ybin      rrow       -4.        
    yinf      lrow      2.             erow       -2.        
RHS
    RHS       OBJROW     -9.5          lrow      1.          
    RHS       grow       -12.          erow       -2.        
    RHS       rrow       -11.       
RANGES
    RANGE     rrow      1.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -5.        
 UP BOUND     xneg      1.          
 LO BOUND     xinf      1.          
 LO BOUND     yint       -3.        
 UI BOUND     yint      1.          
 BV BOUND     ybin      1.          
 LO BOUND     yinf       -1.        
 UI BOUND     yinf             1e+30
ENDATA
