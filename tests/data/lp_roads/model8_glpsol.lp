\* Problem: gen *\

Maximize
 obj: + 3 xfix - xneg - yint - 3 ybin + 0 zempty
\* constant term = -8.5 *\

Subject To
 lrow: + 2 xfree + 2 xfix + xneg - 4 xinf + 4 yint - 2 yinf <= -4
 grow: - 4 xfree - xfix - 3 yint >= 1
 erow: + xfix + 4 xneg + 2 xinf - yint - 2 yinf = 13
 rrow: + 3 xfree - 2 xinf - 4 ybin - 2 yinf - ~r_4 = -5

Bounds
 0 <= ~r_4 <= 5
 xfree free
 xfix = 2
 -2 <= xneg <= 5
 xinf >= 2
 -3 <= yint <= 2
 0 <= ybin <= 1
 yinf >= -1
 -1 <= zempty <= 5

Generals
 yint
 ybin
 yinf

End
