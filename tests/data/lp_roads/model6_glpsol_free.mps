* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    8 (3 integer, 1 binary)
* Non-zeros:  25
* Format:     Free MPS
*
NAME gen
ROWS
 N R0000000
 L lrow
 G grow
 E erow
 E rrow
COLUMNS
 xfree lrow -3 grow 4
 xfree rrow 3
 xfix R0000000 -1 lrow 3
 xfix grow 1 erow -3
 xfix rrow -3
 xneg R0000000 -3 lrow 4
 xneg grow 1 erow -3
 xneg rrow 3
 xinf lrow -3 grow 3
 xinf erow 3 rrow 2
 M0000001 'MARKER' 'INTORG'
 yint R0000000 3 lrow 1
 yint grow 2 erow 3
 yint rrow 3
 ybin R0000000 1 lrow 4
 ybin grow -1 erow 4
 yinf lrow -2 grow -1
 yinf erow -4
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 9.5 lrow 9
 RHS1 grow 6 erow -6
 RHS1 rrow -4
RANGES
 RNG1 rrow 5
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -2
 UP BND1 xneg 5
 LO BND1 xinf 1
 LO BND1 yint -1
 UP BND1 yint 1
 UP BND1 ybin 1
 PL BND1 yinf
 LO BND1 zempty -1
 UP BND1 zempty 4
ENDATA
