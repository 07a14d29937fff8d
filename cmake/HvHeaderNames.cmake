# hv_unique_header_names(root folder...): stops the configure step when two headers (.h, .inl) under the
# folders of `root` share a file name. A source includes a header by its name alone, so each name has to
# stand for one file whatever the include path of the target that compiles it.
function(hv_unique_header_names root)
    set(names "")
    set(paths "")
    foreach(folder ${ARGN})
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/${folder}/*.h ${root}/${folder}/*.inl)
        foreach(header ${headers})
            get_filename_component(name ${header} NAME)
            list(FIND names ${name} index)
            if(index GREATER -1)
                list(GET paths ${index} other)
                file(RELATIVE_PATH header ${root} ${header})
                message(FATAL_ERROR "${header} and ${other} have the same name: an include would find either "
                                    "by its include path; give one of them another name")
            endif()
            file(RELATIVE_PATH path ${root} ${header})
            list(APPEND names ${name})
            list(APPEND paths ${path})
        endforeach()
    endforeach()
endfunction()
