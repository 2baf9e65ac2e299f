' Helper routines with a bad label on line 3
HELPER_START:
1BAD:
MAIN_LOOP:
