W:
