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
 xfree lrow -1 rrow 3
 xfix R0000000 1 grow -3
 xfix erow -3
 xneg R0000000 -3 grow -4
 xneg erow -1 rrow 1
 xinf lrow -3 grow 3
 xinf erow 4 rrow 4
 M0000001 'MARKER' 'INTORG'
 yint erow -2 rrow -2
 ybin R0000000 3 lrow 2
 ybin grow 2 rrow -1
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -7.5 lrow -6
 RHS1 grow 7 rrow -1
RANGES
 RNG1 rrow 5
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 2
 LO BND1 xinf 2
 LO BND1 yint -2
 UP BND1 yint 6
 UP BND1 ybin 1
 UP BND1 zempty 3
ENDATA
