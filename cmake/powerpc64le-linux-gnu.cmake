# ppc64el: long double is IBM double-double (no extended exponent range),
# so Extended is SoftExtended and the tests' reference values use _Float128.
set(ZORVIK_CROSS_PROCESSOR ppc64le)
set(ZORVIK_CROSS_TRIPLET powerpc64le-linux-gnu)
set(ZORVIK_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
