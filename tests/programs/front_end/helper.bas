' Helper routines
HELPER_START:
