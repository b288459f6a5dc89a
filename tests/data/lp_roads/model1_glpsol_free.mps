* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    7 (2 integer, 1 binary)
* Non-zeros:  19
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
 xfree erow 4 rrow 3
 xfix R0000000 2 lrow 4
 xfix grow -3 erow -4
 xfix rrow -3
 xneg R0000000 -3 lrow -2
 xneg erow -1 rrow -2
 xinf lrow -3 grow 1
 xinf rrow 3
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -2 lrow -4
 yint grow 3 rrow -2
 ybin R0000000 -3 grow -2
 ybin erow -3
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 9.5 lrow 15
 RHS1 grow -10 erow -6
 RHS1 rrow -1
RANGES
 RNG1 rrow 7
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 1
 LO BND1 xinf 1
 LO BND1 yint -3
 UP BND1 yint 1
 UP BND1 ybin 1
 LO BND1 zempty -1
 UP BND1 zempty 3
ENDATA
