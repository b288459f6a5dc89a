\Problem name: gen

Minimize
OBJROW: xfix -3 xneg + 3 ybin
Subject To
lrow:  - xfree -3 xinf + 2 ybin <= -6
grow:  -3 xfix -4 xneg + 3 xinf + 2 ybin >= 7
erow:  -3 xfix - xneg + 4 xinf -2 yint = 0
rrow:  3 xfree + xneg + 4 xinf -2 yint - ybin <= 4
rrow_low: 3 xfree + xneg + 4 xinf -2 yint - ybin >= -1
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 2
 2 <= xinf
 -2 <= yint <= 6
 0 <= ybin <= 1
 0 <= zempty <= 3
Integers
yint ybin 
End
