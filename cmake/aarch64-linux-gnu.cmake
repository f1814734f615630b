# arm64: long double is IEEE quad, so Extended is SoftExtended.
set(ZORVIK_CROSS_PROCESSOR aarch64)
set(ZORVIK_CROSS_TRIPLET aarch64-linux-gnu)
set(ZORVIK_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
