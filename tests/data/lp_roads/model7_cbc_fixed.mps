NAME          gen     
ROWS
 N  OBJROW
 L  lrow
 G  grow
 E  erow
 L  rrow
COLUMNS
    xfree     lrow       -2.           grow      4.          
    xfree     erow       -1.        
    xfix      OBJROW    2.             grow      1.          
    xneg      OBJROW    3.             lrow      3.          
    xneg      grow      2.             erow       -2.        
    xneg      rrow       -1.        
    xinf      lrow       -4.           grow       -1.        
    xinf      erow      2.             rrow      2.          
    yint      OBJROW     -1.           lrow       -2.        
    yint      grow      4.             erow       -2.        
    yint      rrow      2.          
    ybin      lrow      2.             grow       -1.        
    yinf      lrow       -3.           grow      2.          
    yinf      erow      2.             rrow       -4.        
RHS
    RHS       OBJROW    4.5            lrow       -15.       
    RHS       grow      6.             erow      2.          
    RHS       rrow      11.         
RANGES
    RANGE     rrow      3.          
BOUNDS
 FR BOUND     xfree            1e+30
 FX BOUND     xfix      2.          
 LO BOUND     xneg       -2.        
 UP BOUND     xneg      3.          
 LO BOUND     xinf      3.          
 LO BOUND     yint       -1.        
 UI BOUND     yint      6.          
 BV BOUND     ybin      1.          
 UI BOUND     yinf             1e+30
ENDATA
