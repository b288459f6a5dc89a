* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    8 (3 integer, 1 binary)
* Non-zeros:  18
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
 xfree lrow 2 grow -4
 xfree rrow 3
 xfix R0000000 3 lrow 2
 xfix grow -1 erow 1
 xneg R0000000 -1 lrow 1
 xneg erow 4
 xinf lrow -4 erow 2
 xinf rrow -2
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -1 lrow 4
 yint grow -3 erow -1
 ybin R0000000 -3 rrow -4
 yinf lrow -2 erow -2
 yinf rrow -2
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -8.5 lrow -4
 RHS1 grow 1 erow 13
 RHS1 rrow -5
RANGES
 RNG1 rrow 5
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -2
 UP BND1 xneg 5
 LO BND1 xinf 2
 LO BND1 yint -3
 UP BND1 yint 2
 UP BND1 ybin 1
 LO BND1 yinf -1
 PL BND1 yinf
 LO BND1 zempty -1
 UP BND1 zempty 5
ENDATA
