// The translation unit that owns the toolkit-free tests' precompiled
// headers (tests/CMakeLists.txt); it defines nothing.
