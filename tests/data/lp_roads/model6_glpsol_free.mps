* Problem:    gen
* Class:      MIP
* Rows:       4
* Columns:    7 (2 integer, 1 binary)
* Non-zeros:  22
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
 xfree lrow 2 grow 4
 xfree erow 3 rrow 3
 xfix R0000000 -1 lrow 2
 xfix grow 2 rrow 3
 xneg R0000000 -3 lrow 2
 xneg grow 4 erow -4
 xneg rrow -4
 xinf lrow 2 grow 1
 xinf erow -1 rrow -2
 M0000001 'MARKER' 'INTORG'
 yint R0000000 3 grow 1
 yint erow -3 rrow 3
 ybin R0000000 1 lrow 1
 ybin grow 3 erow -3
 ybin rrow -3
 M0000002 'MARKER' 'INTEND'
 zempty lrow 0 $ empty column
RHS
 RHS1 R0000000 9.5 lrow 10
 RHS1 grow 7 erow -5
 RHS1 rrow -2
RANGES
 RNG1 rrow 3
BOUNDS
 FR BND1 xfree
 FX BND1 xfix 2
 LO BND1 xneg -2
 UP BND1 xneg 5
 LO BND1 xinf 1
 LO BND1 yint -1
 UP BND1 yint 1
 UP BND1 ybin 1
 UP BND1 zempty 4
ENDATA
