# Resource scripts and the programs that link them.
#
# When the linker merges the resources of several compiled scripts, it sorts
# the merged directory by the names in lowercase, while Windows finds a name
# by a binary search in the order of the uppercase names that the resource
# compiler writes. "_" lies between the upper- and the lowercase letters, so
# names that differ there ("MACOS_TITLE_LEFT" and "MACOS_TITLEBTN") come out
# in the wrong order and one of them is not found. A program therefore links
# one compiled script that includes the scripts of its modules: the resource
# compiler then sorts the whole directory itself, and the linker leaves it
# as it is.
#
# suite_resource_script(<name> SCRIPT <file> [SEARCH <dir>...] [DEPENDS <target>...] [FILES <file>...])
#   Declares a module's script. The resource compiler finds the files that a
#   script names in the script's folder and the SEARCH folders of every
#   script of the program, so file names are unique among them. DEPENDS: the
#   targets that make those files; FILES: the files that the script reads,
#   whose change compiles it again.
# suite_link_resources(<program> <name>...)
#   Links into the program one compiled script made of the named ones, in
#   that order. Programs naming the same scripts share the compiled one.

function(suite_resource_script name)
    cmake_parse_arguments(R "" "SCRIPT" "SEARCH;DEPENDS;FILES" ${ARGN})
    get_filename_component(script "${R_SCRIPT}" ABSOLUTE)
    get_filename_component(folder "${script}" DIRECTORY)
    add_custom_target(${name})
    if(R_DEPENDS)
        add_dependencies(${name} ${R_DEPENDS})
    endif()
    set_target_properties(${name} PROPERTIES SUITE_RC_SCRIPT "${script}" SUITE_RC_SEARCH "${folder};${R_SEARCH}"
        SUITE_RC_FILES "${script};${R_FILES}")
endfunction()

function(suite_link_resources program)
    string(REPLACE ";" "+" key "${ARGN}")
    string(MAKE_C_IDENTIFIER "resources_${key}" objects)
    if(NOT TARGET ${objects})
        set(text "// Made by the build: the resources of one program, compiled as one script.\n")
        set(search)
        set(files)
        foreach(name ${ARGN})
            get_target_property(script ${name} SUITE_RC_SCRIPT)
            if(NOT script)
                message(FATAL_ERROR "${program}: ${name} is no resource script (suite_resource_script)")
            endif()
            get_target_property(folders ${name} SUITE_RC_SEARCH)
            get_target_property(read ${name} SUITE_RC_FILES)
            string(APPEND text "#include \"${script}\"\n")
            list(APPEND search ${folders})
            list(APPEND files ${read})
        endforeach()
        set(rc ${CMAKE_BINARY_DIR}/resources/${objects}.rc)
        file(CONFIGURE OUTPUT ${rc} CONTENT "${text}")
        add_library(${objects} OBJECT ${rc})
        target_include_directories(${objects} PRIVATE ${search})
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${files}")
        add_dependencies(${objects} ${ARGN})
    endif()
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:${objects}>)
endfunction()
