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
 xfree lrow -2 erow -1
 xfree rrow -1
 xfix R0000000 3 lrow -4
 xfix grow 4
 xneg R0000000 -1 lrow -3
 xneg grow -1 erow -1
 xneg rrow -2
 xinf lrow 3 rrow 4
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -1 lrow 3
 yint erow 2 rrow -2
 ybin R0000000 -3 lrow -1
 ybin erow -3
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -8.5 lrow -7
 RHS1 grow 4 erow -3
 RHS1 rrow 6
RANGES
 RNG1 rrow 3
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -2
 UP BND1 xneg 5
 LO BND1 xinf 2
 LO BND1 yint -3
 UP BND1 yint 2
 UP BND1 ybin 1
 LO BND1 zempty -1
 UP BND1 zempty 4
ENDATA
