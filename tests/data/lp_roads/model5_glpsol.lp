\* Problem: gen *\

Minimize
 obj: + 3 xfix - xneg - 3 yint + ybin + 0 zempty
\* constant term = -7.5 *\

Subject To
 lrow: - 3 xfree + xneg + 3 yint - ybin <= 1
 grow: - xfree - 2 xfix + 3 xinf + 2 yint - 2 ybin >= 4
 erow: + 2 xneg + yint + 3 ybin = -4
 rrow: - xfix + 3 xinf - 3 yint - 3 ybin - ~r_4 = 6

Bounds
 0 <= ~r_4 <= 1
 xfree free
 xfix = 2
 -5 <= xneg <= 2
 xinf >= 3
 -3 <= yint <= 3
 0 <= ybin <= 1
 -1 <= zempty <= 5

Generals
 yint
 ybin

End
