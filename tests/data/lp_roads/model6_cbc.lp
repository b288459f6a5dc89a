\Problem name: gen

Minimize
OBJROW: - xfix -3 xneg + 3 yint + ybin
Subject To
lrow:  -3 xfree + 3 xfix + 4 xneg -3 xinf + yint + 4 ybin -2 yinf <= 9
grow:  4 xfree + xfix + xneg + 3 xinf + 2 yint - ybin - yinf >= 6
erow:  -3 xfix -3 xneg + 3 xinf + 3 yint + 4 ybin -4 yinf = -6
rrow:  3 xfree -3 xfix + 3 xneg + 2 xinf + 3 yint <= 1
rrow_low: 3 xfree -3 xfix + 3 xneg + 2 xinf + 3 yint >= -4
Bounds
 xfree Free
 2 <= xfix <= 2
 -2 <= xneg <= 5
 1 <= xinf
 -1 <= yint <= 1
 0 <= ybin <= 1
 -1 <= zempty <= 4
Integers
yint ybin yinf 
End
