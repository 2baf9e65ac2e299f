' For the line-loop tests' own statements: ERR, WARN
ERR first, second : ERR third
WARN early
ERR fourth
WARN late
