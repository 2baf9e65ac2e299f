C:
