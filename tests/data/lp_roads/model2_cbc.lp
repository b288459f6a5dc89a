\Problem name: gen

Minimize
OBJROW: -3 xfix + 3 xneg - yint - ybin
Subject To
lrow:  - xfree + 2 xfix + 4 xneg - xinf -3 yint -4 ybin -3 yinf <= -4
grow:  - xfree -3 xfix - yint >= -8
erow:  -3 xfree -4 xneg -2 xinf -2 yint + 3 ybin + 4 yinf = -2
rrow:  3 xfree -3 xfix + 3 xinf + 3 yint -4 yinf <= 4
rrow_low: 3 xfree -3 xfix + 3 xinf + 3 yint -4 yinf >= 1
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 3
 2 <= xinf
 -1 <= yint <= 3
 0 <= ybin <= 1
 0 <= zempty <= 5
Integers
yint ybin yinf 
End
