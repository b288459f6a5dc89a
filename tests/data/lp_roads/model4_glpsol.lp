\* Problem: gen *\

Maximize
 obj: + 2 xneg + yint - 2 ybin + 0 zempty
\* constant term = 8.5 *\

Subject To
 lrow: - 3 xfree + 2 xfix - xneg - 4 xinf - 3 yint + 3 ybin <= -11
 grow: - 2 xfree + 4 xfix + xneg + 4 yint - ybin >= 14
 erow: - xfree + 3 xfix + 4 xneg + 4 xinf - 2 yint = 24
 rrow: + xfree - 2 xneg - 3 xinf + 3 yint - yinf - ~r_4 = -13

Bounds
 0 <= ~r_4 <= 5
 xfree free
 xfix = 2
 -1 <= xneg <= 5
 xinf >= 3
 -2 <= yint <= 5
 0 <= ybin <= 1
 -2 <= zempty <= 3

Generals
 yint
 ybin
 yinf

End
