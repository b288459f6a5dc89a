\Problem name: gen

Minimize
OBJROW: 2 xfix -3 xneg -2 yint -3 ybin
Subject To
lrow:  2 xfree + 4 xfix -2 xneg -3 xinf -4 yint <= 15
grow:  -4 xfree -3 xfix + xinf + 3 yint -2 ybin >= -10
erow:  4 xfree -4 xfix - xneg -3 ybin = -6
rrow:  3 xfree -3 xfix -2 xneg + 3 xinf -2 yint <= 6
rrow_low: 3 xfree -3 xfix -2 xneg + 3 xinf -2 yint >= -1
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 1
 1 <= xinf
 -3 <= yint <= 1
 0 <= ybin <= 1
 -1 <= zempty <= 3
Integers
yint ybin 
End
