Z:
