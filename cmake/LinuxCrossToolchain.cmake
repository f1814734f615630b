# Shared by the toolchain files cmake/<triplet>.cmake: a cross build with
# Debian's cross compiler for ZORVIK_CROSS_TRIPLET, whose results run on this
# machine through qemu-user (ctest prepends the emulator to every test, and
# the build runs its own host tools through it too). The target's C library
# lives in /usr/<triplet>, where Debian's libc6-*-cross packages put it. A
# toolchain file may name another runner in ZORVIK_CROSS_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ZORVIK_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${ZORVIK_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZORVIK_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ZORVIK_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(ZORVIK_CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORVIK_CROSS_EMULATOR})
else()
  # The target's loader searches its own default folders (/lib/<triplet>)
  # before the prefix's: where the machine also has that architecture's C
  # library through multiarch (libc6:arm64 for the arm64 package), of another
  # build than the cross one, the cross loader would load it and the program
  # hang. The search path, inherited by every program a test starts, keeps
  # the cross build's libraries first.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORVIK_CROSS_QEMU} -L /usr/${ZORVIK_CROSS_TRIPLET}
                                    -E LD_LIBRARY_PATH=/usr/${ZORVIK_CROSS_TRIPLET}/lib)
endif()
