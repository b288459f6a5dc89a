\* Problem: gen *\

Maximize
 obj: - xfix - 3 xneg + 3 yint + ybin + 0 zempty
\* constant term = 9.5 *\

Subject To
 lrow: + 2 xfree + 2 xfix + 2 xneg + 2 xinf + ybin <= 10
 grow: + 4 xfree + 2 xfix + 4 xneg + xinf + yint + 3 ybin >= 7
 erow: + 3 xfree - 4 xneg - xinf - 3 yint - 3 ybin = -5
 rrow: + 3 xfree + 3 xfix - 4 xneg - 2 xinf + 3 yint - 3 ybin - ~r_4
 = -2

Bounds
 0 <= ~r_4 <= 3
 xfree free
 xfix = 2
 -2 <= xneg <= 5
 xinf >= 1
 -1 <= yint <= 1
 0 <= ybin <= 1
 0 <= zempty <= 4

Generals
 yint
 ybin

End
