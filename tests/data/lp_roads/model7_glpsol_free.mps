* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    7 (2 integer, 1 binary)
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
 xfree lrow -1 erow -1
 xfree rrow -3
 xfix R0000000 2 grow 4
 xfix erow 4 rrow -2
 xneg R0000000 3 erow -1
 xneg rrow 2
 xinf lrow 3 grow 2
 xinf erow 2 rrow 4
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -1 lrow -4
 yint grow -2 erow -3
 ybin lrow -2 grow -3
 ybin erow -1
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -4.5 lrow 3
 RHS1 grow 7 erow 8
 RHS1 rrow 5
RANGES
 RNG1 rrow 5
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -2
 UP BND1 xneg 3
 LO BND1 xinf 3
 LO BND1 yint -1
 UP BND1 yint 6
 UP BND1 ybin 1
 UP BND1 zempty 4
ENDATA
