\Problem name: gen

Minimize
OBJROW: 2 xneg + yint -2 ybin
Subject To
lrow:  -3 xfree + 2 xfix - xneg -4 xinf -3 yint + 3 ybin <= -11
grow:  -2 xfree + 4 xfix + xneg + 4 yint - ybin >= 14
erow:  - xfree + 3 xfix + 4 xneg + 4 xinf -2 yint = 24
rrow:  xfree -2 xneg -3 xinf + 3 yint - yinf <= -8
rrow_low: xfree -2 xneg -3 xinf + 3 yint - yinf >= -13
Bounds
 xfree Free
 2 <= xfix <= 2
 -1 <= xneg <= 5
 3 <= xinf
 -2 <= yint <= 5
 0 <= ybin <= 1
 -2 <= zempty <= 3
Integers
yint ybin yinf 
End
