* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    8 (3 integer, 1 binary)
* Non-zeros:  21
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
 xfree lrow -1 grow -1
 xfree erow -3 rrow 3
 xfix R0000000 -3 lrow 2
 xfix grow -3 rrow -3
 xneg R0000000 3 lrow 4
 xneg erow -4
 xinf lrow -1 erow -2
 xinf rrow 3
 M0000001 'MARKER' 'INTORG'
 yint R0000000 -1 lrow -3
 yint grow -1 erow -2
 yint rrow 3
 ybin R0000000 -1 lrow -4
 ybin erow 3
 yinf lrow -3 erow 4
 yinf rrow -4
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 -5.5 lrow -4
 RHS1 grow -8 erow -2
 RHS1 rrow 1
RANGES
 RNG1 rrow 3
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -5
 UP BND1 xneg 3
 LO BND1 xinf 2
 LO BND1 yint -1
 UP BND1 yint 3
 UP BND1 ybin 1
 PL BND1 yinf
 UP BND1 zempty 5
ENDATA
