# s390x: 64-bit and big-endian; long double is IEEE quad, so Extended is
# SoftExtended, and every file a host tool writes for it must be big-endian.
set(ZORVIK_CROSS_PROCESSOR s390x)
set(ZORVIK_CROSS_TRIPLET s390x-linux-gnu)
set(ZORVIK_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
