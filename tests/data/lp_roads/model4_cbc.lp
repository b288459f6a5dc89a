\Problem name: gen

Minimize
OBJROW: 2 xneg + yint -2 ybin
Subject To
lrow:  xfree + 2 xneg - xinf -4 yint -3 ybin <= -2
grow:  -4 xfree -2 xfix + 4 xinf + yint >= 6
erow:  -4 xfree - xneg - xinf + 3 yint + 4 ybin = -2
rrow:  4 xfree - xinf + yint <= 0
rrow_low: 4 xfree - xinf + yint >= -5
Bounds
 xfree Free
 2 <= xfix <= 2
 -1 <= xneg <= 5
 3 <= xinf
 -2 <= yint <= 5
 0 <= ybin <= 1
 0 <= zempty <= 5
Integers
yint ybin 
End
