# armhf (32-bit ARM, hard float): long double is IEEE double and there is no
# unsigned __int128, so Extended is SoftExtended on its two-word arithmetic.
set(ZORVIK_CROSS_PROCESSOR armv7l)
set(ZORVIK_CROSS_TRIPLET arm-linux-gnueabihf)
set(ZORVIK_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
