DIM A AS BYTE
! A = 5
