* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    8 (3 integer, 1 binary)
* Non-zeros:  21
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
 xfree lrow -3 grow -2
 xfree erow -1 rrow 1
 xfix lrow 2 grow 4
 xfix erow 3
 xneg R0000000 2 lrow -1
 xneg grow 1 erow 4
 xneg rrow -2
 xinf lrow -4 erow 4
 xinf rrow -3
 M0000001 'MARKER' 'INTORG'
 yint R0000000 1 lrow -3
 yint grow 4 erow -2
 yint rrow 3
 ybin R0000000 -2 lrow 3
 ybin grow -1
 yinf rrow -1
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 8.5 lrow -11
 RHS1 grow 14 erow 24
 RHS1 rrow -13
RANGES
 RNG1 rrow 5
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -1
 UP BND1 xneg 5
 LO BND1 xinf 3
 LO BND1 yint -2
 UP BND1 yint 5
 UP BND1 ybin 1
 PL BND1 yinf
 LO BND1 zempty -2
 UP BND1 zempty 3
ENDATA
