\ A small production plan with integer quantities: maximise the profit within three capacities.
Maximize
 profit: 5 x1 + 4 x2 + 3 x3
Subject To
 machine: 2 x1 + 3 x2 + x3 <= 5
 labour: 4 x1 + x2 + 2 x3 <= 11
 material: 3 x1 + 4 x2 + 2 x3 <= 8
Bounds
 0 <= x1 <= 10
 0 <= x2 <= 10
 0 <= x3 <= 10
Generals
 x1 x2 x3
End
