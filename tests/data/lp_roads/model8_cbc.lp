\Problem name: gen

Minimize
OBJROW: 3 xfix - xneg - yint -3 ybin
Subject To
lrow:  -2 xfree -4 xfix -3 xneg + 3 xinf + 3 yint - ybin <= -7
grow:  4 xfix - xneg >= 4
erow:  - xfree - xneg + 2 yint -3 ybin = -3
rrow:  - xfree -2 xneg + 4 xinf -2 yint <= 9
rrow_low: - xfree -2 xneg + 4 xinf -2 yint >= 6
Bounds
 xfree Free
 2 <= xfix <= 2
 -2 <= xneg <= 5
 2 <= xinf
 -3 <= yint <= 2
 0 <= ybin <= 1
 -1 <= zempty <= 4
Integers
yint ybin 
End
