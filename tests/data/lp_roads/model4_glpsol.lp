\* Problem: gen *\

Maximize
 obj: + 2 xneg + yint - 2 ybin + 0 zempty
\* constant term = 8.5 *\

Subject To
 lrow: + xfree + 2 xneg - xinf - 4 yint - 3 ybin <= -2
 grow: - 4 xfree - 2 xfix + 4 xinf + yint >= 6
 erow: - 4 xfree - xneg - xinf + 3 yint + 4 ybin = -2
 rrow: + 4 xfree - xinf + yint - ~r_4 = -5

Bounds
 0 <= ~r_4 <= 5
 xfree free
 xfix = 2
 -1 <= xneg <= 5
 xinf >= 3
 -2 <= yint <= 5
 0 <= ybin <= 1
 0 <= zempty <= 5

Generals
 yint
 ybin

End
