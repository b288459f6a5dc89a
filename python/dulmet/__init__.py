"""dulmet: the package that holds the talvex native module."""
