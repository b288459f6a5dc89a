\* Problem: gen *\

Minimize
 obj: + 3 xfix - xneg - 3 yint + ybin + 0 yinf + 0 zempty
\* constant term = -7.5 *\

Subject To
 lrow: - 2 xfree + xfix + 3 xinf - yint - 4 ybin <= 11
 grow: - xfree + 3 xfix + 2 xneg - 2 xinf >= -7
 erow: + xfix + 4 xneg - 4 xinf - ybin = -18
 rrow: + 4 xfree + xfix - 2 xneg + 3 xinf + 4 yint - ~r_4 = 12

Bounds
 0 <= ~r_4 <= 5
 xfree free
 xfix = 2
 -5 <= xneg <= 2
 xinf >= 3
 -3 <= yint <= 3
 0 <= ybin <= 1
 yinf >= -1
 -2 <= zempty <= 4

Generals
 yint
 ybin
 yinf

End
