\Problem name: gen

Minimize
OBJROW: 3 xfix - xneg -3 yint + ybin
Subject To
lrow:  -3 xfree + xneg + 3 yint - ybin <= 1
grow:  - xfree -2 xfix + 3 xinf + 2 yint -2 ybin >= 4
erow:  2 xneg + yint + 3 ybin = -4
rrow:  - xfix + 3 xinf -3 yint -3 ybin <= 7
rrow_low: - xfix + 3 xinf -3 yint -3 ybin >= 6
Bounds
 xfree Free
 2 <= xfix <= 2
 -5 <= xneg <= 2
 3 <= xinf
 -3 <= yint <= 3
 0 <= ybin <= 1
 -1 <= zempty <= 5
Integers
yint ybin 
End
