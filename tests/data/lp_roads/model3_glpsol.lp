\* Problem: gen *\

Maximize
 obj: + xfix - 3 xneg + 3 ybin + 0 zempty
\* constant term = -7.5 *\

Subject To
 lrow: - xfree - 3 xinf + 2 ybin <= -6
 grow: - 3 xfix - 4 xneg + 3 xinf + 2 ybin >= 7
 erow: - 3 xfix - xneg + 4 xinf - 2 yint = 0
 rrow: + 3 xfree + xneg + 4 xinf - 2 yint - ybin - ~r_4 = -1

Bounds
 0 <= ~r_4 <= 5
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

End
