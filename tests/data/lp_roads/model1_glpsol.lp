\* Problem: gen *\

Minimize
 obj: + 2 xfix - 3 xneg - 2 yint - 3 ybin + 0 zempty
\* constant term = 9.5 *\

Subject To
 lrow: - 3 xfree + 3 xfix + 2 xneg - xinf - yint + 3 ybin + 2 yinf <= 1
 grow: + xfix + 3 xneg - 2 xinf + 3 yint + 4 ybin >= -12
 erow: + xneg + xinf + 3 yint - 3 ybin - 2 yinf = -2
 rrow: + 4 xfree - xfix + 3 xneg - 3 xinf - 4 ybin - ~r_4 = -12

Bounds
 0 <= ~r_4 <= 1
 xfree free
 xfix = 2
 -5 <= xneg <= 1
 xinf >= 1
 -3 <= yint <= 1
 0 <= ybin <= 1
 yinf >= -1
 0 <= zempty <= 4

Generals
 yint
 ybin
 yinf

End
