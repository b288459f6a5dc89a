\Problem name: gen

Minimize
OBJROW: 3 xfix - xneg -3 yint + ybin
Subject To
lrow:  -2 xfree + xfix + 3 xinf - yint -4 ybin <= 11
grow:  - xfree + 3 xfix + 2 xneg -2 xinf >= -7
erow:  xfix + 4 xneg -4 xinf - ybin = -18
rrow:  4 xfree + xfix -2 xneg + 3 xinf + 4 yint <= 17
rrow_low: 4 xfree + xfix -2 xneg + 3 xinf + 4 yint >= 12
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 2
 3 <= xinf
 -3 <= yint <= 3
 0 <= ybin <= 1
 -1 <= yinf
 -2 <= zempty <= 4
Integers
yint ybin yinf 
End
