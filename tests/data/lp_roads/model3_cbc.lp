\Problem name: gen

Minimize
OBJROW: xfix -3 xneg + 3 ybin
Subject To
lrow:  - xfree -3 xneg + 2 yint <= 11
grow:  2 xfree + xfix -4 xneg + 2 xinf -3 yinf >= 13
erow:  3 xfix -4 xneg + 2 ybin + yinf = 14
rrow:  2 xfree -4 xfix -2 xneg + 3 xinf -3 yint <= -3
rrow_low: 2 xfree -4 xfix -2 xneg + 3 xinf -3 yint >= -6
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 2
 2 <= xinf
 -2 <= yint <= 6
 0 <= ybin <= 1
 0 <= zempty <= 3
Integers
yint ybin yinf 
End
