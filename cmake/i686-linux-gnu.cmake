# i386: long double is the x87 format, so Extended is the x87 unit's, and
# test_soft_extended checks the software path (here without unsigned
# __int128) against it. The programs run on this machine's own processor
# through their dynamic loader, not under qemu-i386: an x86-64 kernel runs
# i386 code, the x87 unit is then the real one rather than qemu's model of
# it, and qemu-i386 7.2 hangs in the child of every fork of a dynamically
# linked program (test_cli_program forks to start zorvik-convert).
set(ZORVIK_CROSS_PROCESSOR i686)
set(ZORVIK_CROSS_TRIPLET i686-linux-gnu)
set(ZORVIK_CROSS_EMULATOR /usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path
    /usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
