\Problem name: gen

Minimize
OBJROW: 2 xfix + 3 xneg - yint
Subject To
lrow:  -2 xfree + 3 xneg -4 xinf -2 yint + 2 ybin -3 yinf <= -15
grow:  4 xfree + xfix + 2 xneg - xinf + 4 yint - ybin + 2 yinf >= 6
erow:  - xfree -2 xneg + 2 xinf -2 yint + 2 yinf = 2
rrow:  - xneg + 2 xinf + 2 yint -4 yinf <= 11
rrow_low: - xneg + 2 xinf + 2 yint -4 yinf >= 8
Bounds
 xfree Free
 2 <= xfix <= 2
 -2 <= xneg <= 3
 3 <= xinf
 -1 <= yint <= 6
 0 <= ybin <= 1
 -1 <= zempty <= 3
Integers
yint ybin yinf 
End
