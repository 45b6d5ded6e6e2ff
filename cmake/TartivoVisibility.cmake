# tartivo_export_only(target ENTRY...): the shared object `target` exports only the given
# version-script entries (C names, or `extern "C++" {...}` blocks). Everything else in it,
# its copy of the static core and the inline code of the standard library among them, stays
# local, so two such objects loaded into one process never call into each other's copy.
function(tartivo_export_only target)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map)
    list(JOIN ARGN ";\n    " entries)
    file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global:\n    ${entries};\n  local: *;\n};\n")
    # A GNU and ELF linker's feature; elsewhere the hidden default below does what it can.
    if(NOT WIN32 AND NOT APPLE)
        target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    endif()
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
endfunction()
