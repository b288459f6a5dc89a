\* Problem: gen *\

Maximize
 obj: + xfix - 3 xneg + 3 ybin + 0 zempty
\* constant term = -7.5 *\

Subject To
 lrow: - xfree - 3 xneg + 2 yint <= 11
 grow: + 2 xfree + xfix - 4 xneg + 2 xinf - 3 yinf >= 13
 erow: + 3 xfix - 4 xneg + 2 ybin + yinf = 14
 rrow: + 2 xfree - 4 xfix - 2 xneg + 3 xinf - 3 yint - ~r_4 = -6

Bounds
 0 <= ~r_4 <= 3
 xfree free
 xfix = 2
 -5 <= xneg <= 2
 xinf >= 2
 -2 <= yint <= 6
 0 <= ybin <= 1
 0 <= zempty <= 3

Generals
 yint
 ybin
 yinf

End
