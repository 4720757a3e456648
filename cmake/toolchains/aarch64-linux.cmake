# 64-bit ARM Linux with Debian's AArch64 cross compiler; the programs run
# under qemu-aarch64 with the cross C library (-L /usr/aarch64-linux-gnu).
# Every AArch64 processor has fused multiply-add, so this is the platform
# where the build's -ffp-contract=off matters most.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
