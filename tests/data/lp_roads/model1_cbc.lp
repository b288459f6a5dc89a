\Problem name: gen

Minimize
OBJROW: 2 xfix -3 xneg -2 yint -3 ybin
Subject To
lrow:  -3 xfree + 3 xfix + 2 xneg - xinf - yint + 3 ybin + 2 yinf <= 1
grow:  xfix + 3 xneg -2 xinf + 3 yint + 4 ybin >= -12
erow:  xneg + xinf + 3 yint -3 ybin -2 yinf = -2
rrow:  4 xfree - xfix + 3 xneg -3 xinf -4 ybin <= -11
rrow_low: 4 xfree - xfix + 3 xneg -3 xinf -4 ybin >= -12
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 1
 1 <= xinf
 -3 <= yint <= 1
 0 <= ybin <= 1
 -1 <= yinf
 0 <= zempty <= 4
Integers
yint ybin yinf 
End
