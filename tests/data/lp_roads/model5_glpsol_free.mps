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
 xfree lrow -2 grow -1
 xfree rrow 4
 xfix R0000000 3 lrow 1
 xfix grow 3 erow 1
 xfix rrow 1
 xneg R0000000 -1 grow 2
 xneg erow 4 rrow -2
 xinf lrow 3 grow -2
 xinf erow -4 rrow 3
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -3 lrow -1
 yint rrow 4
 ybin R0000000 1 lrow -4
 ybin erow -1
 yinf lrow 0 $ empty column
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -7.5 lrow 11
 RHS1 grow -7 erow -18
 RHS1 rrow 12
RANGES
 RNG1 rrow 5
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 2
 LO BND1 xinf 3
 LO BND1 yint -3
 UP BND1 yint 3
 UP BND1 ybin 1
 LO BND1 yinf -1
 PL BND1 yinf
 LO BND1 zempty -2
 UP BND1 zempty 4
ENDATA
