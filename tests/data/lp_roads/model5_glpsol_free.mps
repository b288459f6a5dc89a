* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    7 (2 integer, 1 binary)
* Non-zeros:  16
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
 xfree lrow -3 grow -1
 xfix R0000000 3 grow -2
 xfix rrow -1
 xneg R0000000 -1 lrow 1
 xneg erow 2
 xinf grow 3 rrow 3
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -3 lrow 3
 yint grow 2 erow 1
 yint rrow -3
 ybin R0000000 1 lrow -1
 ybin grow -2 erow 3
 ybin rrow -3
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -7.5 lrow 1
 RHS1 grow 4 erow -4
 RHS1 rrow 6
RANGES
 RNG1 rrow 1
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 2
 LO BND1 xinf 3
 LO BND1 yint -3
 UP BND1 yint 3
 UP BND1 ybin 1
 LO BND1 zempty -1
 UP BND1 zempty 5
ENDATA
