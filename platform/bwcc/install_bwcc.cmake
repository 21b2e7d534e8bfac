# Copies the built module into <Windows directory>/SYSTEM/BWCC.DLL, the one place the
# program looks for it. The Windows directory is found as the program finds it.
if(DEFINED ENV{DIRSYNQR_WINDIR} AND NOT "$ENV{DIRSYNQR_WINDIR}" STREQUAL "")
    set(windir "$ENV{DIRSYNQR_WINDIR}")
elseif(DEFINED ENV{XDG_CONFIG_HOME} AND NOT "$ENV{XDG_CONFIG_HOME}" STREQUAL "")
    set(windir "$ENV{XDG_CONFIG_HOME}/dirsynqr")
else()
    set(windir "$ENV{HOME}/.config/dirsynqr")
endif()
file(MAKE_DIRECTORY "${windir}/SYSTEM")
file(COPY_FILE "${MODULE}" "${windir}/SYSTEM/BWCC.DLL.new")
file(RENAME "${windir}/SYSTEM/BWCC.DLL.new" "${windir}/SYSTEM/BWCC.DLL")
message(STATUS "BWCC.DLL installed in ${windir}/SYSTEM")
