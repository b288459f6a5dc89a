\Problem name: gen

Minimize
OBJROW: 2 xfix + 3 xneg - yint
Subject To
lrow:  - xfree + 3 xinf -4 yint -2 ybin <= 3
grow:  4 xfix + 2 xinf -2 yint -3 ybin >= 7
erow:  - xfree + 4 xfix - xneg + 2 xinf -3 yint - ybin = 8
rrow:  -3 xfree -2 xfix + 2 xneg + 4 xinf <= 10
rrow_low: -3 xfree -2 xfix + 2 xneg + 4 xinf >= 5
Bounds
 xfree Free
 2 <= xfix <= 2
 -2 <= xneg <= 3
 3 <= xinf
 -1 <= yint <= 6
 0 <= ybin <= 1
 0 <= zempty <= 4
Integers
yint ybin 
End
