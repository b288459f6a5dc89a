\Problem name: gen

Minimize
OBJROW: 3 xfix - xneg - yint -3 ybin
Subject To
lrow:  2 xfree + 2 xfix + xneg -4 xinf + 4 yint -2 yinf <= -4
grow:  -4 xfree - xfix -3 yint >= 1
erow:  xfix + 4 xneg + 2 xinf - yint -2 yinf = 13
rrow:  3 xfree -2 xinf -4 ybin -2 yinf <= 0
rrow_low: 3 xfree -2 xinf -4 ybin -2 yinf >= -5
Bounds
 xfree Free
 2 <= xfix <= 2
 -2 <= xneg <= 5
 2 <= xinf
 -3 <= yint <= 2
 0 <= ybin <= 1
 -1 <= yinf
 -1 <= zempty <= 5
Integers
yint ybin yinf 
End
