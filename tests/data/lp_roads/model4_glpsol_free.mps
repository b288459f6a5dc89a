* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    7 (2 integer, 1 binary)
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
 xfree lrow 1 grow -4
 xfree erow -4 rrow 4
 xfix grow -2
 xneg R0000000 2 lrow 2
 xneg erow -1
 xinf lrow -1 grow 4
 xinf erow -1 rrow -1
 M0000001 'MARKER' 'INTORG'
 yint R0000000 1 lrow -4
 yint grow 1 erow 3
 yint rrow 1
 ybin R0000000 -2 lrow -3
 ybin erow 4
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 8.5 lrow -2
 RHS1 grow 6 erow -2
 RHS1 rrow -5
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
 UP BND1 zempty 5
ENDATA
