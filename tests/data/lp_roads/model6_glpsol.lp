\* Problem: gen *\

Maximize
 obj: - xfix - 3 xneg + 3 yint + ybin + 0 zempty
\* constant term = 9.5 *\

Subject To
 lrow: - 3 xfree + 3 xfix + 4 xneg - 3 xinf + yint + 4 ybin - 2 yinf
 <= 9
 grow: + 4 xfree + xfix + xneg + 3 xinf + 2 yint - ybin - yinf >= 6
 erow: - 3 xfix - 3 xneg + 3 xinf + 3 yint + 4 ybin - 4 yinf = -6
 rrow: + 3 xfree - 3 xfix + 3 xneg + 2 xinf + 3 yint - ~r_4 = -4

Bounds
 0 <= ~r_4 <= 5
 xfree free
 xfix = 2
 -2 <= xneg <= 5
 xinf >= 1
 -1 <= yint <= 1
 0 <= ybin <= 1
 -1 <= zempty <= 4

Generals
 yint
 ybin
 yinf

End
