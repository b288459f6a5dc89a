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
 xfree lrow -3 grow 2
 xfix R0000000 -3 grow -2
 xfix rrow -2
 xneg R0000000 3 lrow 2
 xneg grow -1 erow -1
 xneg rrow -2
 xinf lrow 4 grow -3
 xinf erow -3 rrow 3
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -1 lrow -1
 yint rrow 4
 ybin R0000000 -1 lrow -3
 ybin rrow 2
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -5.5 lrow 7
 RHS1 grow -10 erow -5
 RHS1 rrow 4
RANGES
 RNG1 rrow 7
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 3
 LO BND1 xinf 2
 LO BND1 yint -1
 UP BND1 yint 3
 UP BND1 ybin 1
 UP BND1 zempty 3
ENDATA
