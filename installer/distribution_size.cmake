# Writes SETWISE.INI into the distribution: the room the product's files take once expanded
# (each rounded up to whole 4 KiB blocks) and the largest of them, which Setwise's free-space
# check reads. FILES names a file that lists the uncompressed inputs, one a line.
file(STRINGS "${FILES}" files)
set(total 0)
set(largest 0)
foreach(input IN LISTS files)
    file(SIZE "${input}" size)
    math(EXPR blocks "(${size} + 4095) / 4096 * 4096")
    math(EXPR total "${total} + ${blocks}")
    if(blocks GREATER largest)
        set(largest ${blocks})
    endif()
endforeach()
file(WRITE "${OUT}" "[Setwise]\r\nExpandedSize=${total}\r\nLargestFile=${largest}\r\n")
