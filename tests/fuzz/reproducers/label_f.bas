F:
