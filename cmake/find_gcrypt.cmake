# libgcrypt (MD5, CRC-32) as the imported target Quorvel::gcrypt.
# On Windows there is no pkg-config to ask: the static libraries of
# libgcrypt and libgpg-error are found in the toolchain's tree, with the
# Winsock library libgpg-error calls. Elsewhere pkg-config knows the flags,
# and the tests and benchmarks use it for GMP as well.
if(WIN32)
  find_path(QUORVEL_GCRYPT_INCLUDE_DIR gcrypt.h)
  find_library(QUORVEL_GCRYPT_LIBRARY NAMES libgcrypt.a gcrypt)
  find_library(QUORVEL_GPG_ERROR_LIBRARY NAMES libgpg-error.a gpg-error)
  if(NOT QUORVEL_GCRYPT_INCLUDE_DIR OR NOT QUORVEL_GCRYPT_LIBRARY OR NOT QUORVEL_GPG_ERROR_LIBRARY)
    message(FATAL_ERROR "libgcrypt for Windows is missing: run scripts/setup.sh")
  endif()
  add_library(Quorvel::gpg_error STATIC IMPORTED)
  set_target_properties(Quorvel::gpg_error PROPERTIES
    IMPORTED_LOCATION ${QUORVEL_GPG_ERROR_LIBRARY}
    INTERFACE_LINK_LIBRARIES ws2_32)
  add_library(Quorvel::gcrypt STATIC IMPORTED)
  set_target_properties(Quorvel::gcrypt PROPERTIES
    IMPORTED_LOCATION ${QUORVEL_GCRYPT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${QUORVEL_GCRYPT_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES Quorvel::gpg_error)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)
  add_library(Quorvel::gcrypt ALIAS PkgConfig::GCRYPT)
endif()
