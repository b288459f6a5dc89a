* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    8 (3 integer, 1 binary)
* Non-zeros:  17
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
 xfree lrow -1 grow 2
 xfree rrow 2
 xfix R0000000 1 grow 1
 xfix erow 3 rrow -4
 xneg R0000000 -3 lrow -3
 xneg grow -4 erow -4
 xneg rrow -2
 xinf grow 2 rrow 3
 M0000001 'MARKER' 'INTORG'
 yint lrow 2 rrow -3
 ybin R0000000 3 erow 2
 yinf grow -3 erow 1
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -7.5 lrow 11
 RHS1 grow 13 erow 14
 RHS1 rrow -6
RANGES
 RNG1 rrow 3
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 2
 LO BND1 xinf 2
 LO BND1 yint -2
 UP BND1 yint 6
 UP BND1 ybin 1
 PL BND1 yinf
 UP BND1 zempty 3
ENDATA
