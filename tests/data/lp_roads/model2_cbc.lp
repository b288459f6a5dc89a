\Problem name: gen

Minimize
OBJROW: -3 xfix + 3 xneg - yint - ybin
Subject To
lrow:  -3 xfree + 2 xneg + 4 xinf - yint -3 ybin <= 7
grow:  2 xfree -2 xfix - xneg -3 xinf >= -10
erow:  - xneg -3 xinf = -5
rrow:  -2 xfix -2 xneg + 3 xinf + 4 yint + 2 ybin <= 11
rrow_low: -2 xfix -2 xneg + 3 xinf + 4 yint + 2 ybin >= 4
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 3
 2 <= xinf
 -1 <= yint <= 3
 0 <= ybin <= 1
 0 <= zempty <= 3
Integers
yint ybin 
End
