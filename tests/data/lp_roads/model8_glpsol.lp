\* Problem: gen *\

Maximize
 obj: + 3 xfix - xneg - yint - 3 ybin + 0 zempty
\* constant term = -8.5 *\

Subject To
 lrow: - 2 xfree - 4 xfix - 3 xneg + 3 xinf + 3 yint - ybin <= -7
 grow: + 4 xfix - xneg >= 4
 erow: - xfree - xneg + 2 yint - 3 ybin = -3
 rrow: - xfree - 2 xneg + 4 xinf - 2 yint - ~r_4 = 6

Bounds
 0 <= ~r_4 <= 3
 xfree free
 xfix = 2
 -2 <= xneg <= 5
 xinf >= 2
 -3 <= yint <= 2
 0 <= ybin <= 1
 -1 <= zempty <= 4

Generals
 yint
 ybin

End
