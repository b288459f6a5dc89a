\* Problem: gen *\

Minimize
 obj: - 3 xfix + 3 xneg - yint - ybin + 0 zempty
\* constant term = -5.5 *\

Subject To
 lrow: - xfree + 2 xfix + 4 xneg - xinf - 3 yint - 4 ybin - 3 yinf <= -4
 grow: - xfree - 3 xfix - yint >= -8
 erow: - 3 xfree - 4 xneg - 2 xinf - 2 yint + 3 ybin + 4 yinf = -2
 rrow: + 3 xfree - 3 xfix + 3 xinf + 3 yint - 4 yinf - ~r_4 = 1

Bounds
 0 <= ~r_4 <= 3
 xfree free
 xfix = 2
 -5 <= xneg <= 3
 xinf >= 2
 -1 <= yint <= 3
 0 <= ybin <= 1
 0 <= zempty <= 5

Generals
 yint
 ybin
 yinf

End
