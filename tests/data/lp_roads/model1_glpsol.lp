\* Problem: gen *\

Minimize
 obj: + 2 xfix - 3 xneg - 2 yint - 3 ybin + 0 zempty
\* constant term = 9.5 *\

Subject To
 lrow: + 2 xfree + 4 xfix - 2 xneg - 3 xinf - 4 yint <= 15
 grow: - 4 xfree - 3 xfix + xinf + 3 yint - 2 ybin >= -10
 erow: + 4 xfree - 4 xfix - xneg - 3 ybin = -6
 rrow: + 3 xfree - 3 xfix - 2 xneg + 3 xinf - 2 yint - ~r_4 = -1

Bounds
 0 <= ~r_4 <= 7
 xfree free
 xfix = 2
 -5 <= xneg <= 1
 xinf >= 1
 -3 <= yint <= 1
 0 <= ybin <= 1
 -1 <= zempty <= 3

Generals
 yint
 ybin

End
