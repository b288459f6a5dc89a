\* Problem: gen *\

Minimize
 obj: - 3 xfix + 3 xneg - yint - ybin + 0 zempty
\* constant term = -5.5 *\

Subject To
 lrow: - 3 xfree + 2 xneg + 4 xinf - yint - 3 ybin <= 7
 grow: + 2 xfree - 2 xfix - xneg - 3 xinf >= -10
 erow: - xneg - 3 xinf = -5
 rrow: - 2 xfix - 2 xneg + 3 xinf + 4 yint + 2 ybin - ~r_4 = 4

Bounds
 0 <= ~r_4 <= 7
 xfree free
 xfix = 2
 -5 <= xneg <= 3
 xinf >= 2
 -1 <= yint <= 3
 0 <= ybin <= 1
 0 <= zempty <= 3

Generals
 yint
 ybin

End
