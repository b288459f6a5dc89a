\* Problem: gen *\

Minimize
 obj: + 2 xfix + 3 xneg - yint + 0 zempty
\* constant term = -4.5 *\

Subject To
 lrow: - xfree + 3 xinf - 4 yint - 2 ybin <= 3
 grow: + 4 xfix + 2 xinf - 2 yint - 3 ybin >= 7
 erow: - xfree + 4 xfix - xneg + 2 xinf - 3 yint - ybin = 8
 rrow: - 3 xfree - 2 xfix + 2 xneg + 4 xinf - ~r_4 = 5

Bounds
 0 <= ~r_4 <= 5
 xfree free
 xfix = 2
 -2 <= xneg <= 3
 xinf >= 3
 -1 <= yint <= 6
 0 <= ybin <= 1
 0 <= zempty <= 4

Generals
 yint
 ybin

End
