# Cross-builds the Linux programs for arm64 with Debian's g++-aarch64-linux-gnu. The
# programs built here run on this machine under qemu-user (qemu-aarch64), which the
# tests put in front of every program they start; the Qt window links Debian's arm64
# Qt through multiarch (qt6-base-dev:arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TESSARINE_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TESSARINE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TESSARINE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TESSARINE_CROSS_TRIPLET})
# Debian 12 has no cross pkg-config wrapper: the host's, reading the arm64 files only.
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config CACHE FILEPATH "")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TESSARINE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Qt's own tools (moc, uic) are the host's.
set(QT_HOST_PATH /usr CACHE PATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TESSARINE_CROSS_TRIPLET} /usr/lib/${TESSARINE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The emulator runs the test programs against Debian's arm64 libraries installed through
# multiarch (libc6:arm64, libstdc++6:arm64 in /lib/aarch64-linux-gnu). The cross
# toolchain's own copies (-L /usr/aarch64-linux-gnu) are for linking only: under
# qemu 7.2 a program running on them hangs in the child of every fork.
find_program(TESSARINE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARINE_QEMU_AARCH64})
