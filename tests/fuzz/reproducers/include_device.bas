INCLUDE "/dev/zero"
