// The shared library's own translation unit; every routine comes from vidparse_core.
