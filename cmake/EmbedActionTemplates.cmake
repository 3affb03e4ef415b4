# Writes a C++ source holding the file-manager action templates of data/actions as raw strings,
# so the per-user integration writes exactly what the package installs.
#   cmake -DROOT=data/actions -DOUTPUT=file.cpp -P EmbedActionTemplates.cmake
# Every file under a subfolder of ROOT is a template named by its path under the data home;
# ROOT/thunar-uca.xml holds the Thunar actions, which are merged into the user's uca.xml instead.
set(delimiter "pyxa_template")

function(raw_string file result)
    file(READ ${file} text)
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${file} holds the raw-string delimiter )${delimiter}\"")
    endif()
    set(${result} "R\"${delimiter}(${text})${delimiter}\"" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE templates RELATIVE ${ROOT} ${ROOT}/*/*)
list(SORT templates)
set(entries "")
foreach(template IN LISTS templates)
    raw_string(${ROOT}/${template} text)
    string(APPEND entries "    {\"${template}\", ${text}},\n")
endforeach()
raw_string(${ROOT}/thunar-uca.xml thunar)

file(WRITE ${OUTPUT}.part "// Generated from data/actions by cmake/EmbedActionTemplates.cmake: edit the templates there.
#include \"ActionTemplates.h\"

namespace pyxa {

namespace {

const TActionTemplate kTemplates[] = {
${entries}};

}  // namespace

std::span<const TActionTemplate> DataHomeActionTemplates()
{
    return kTemplates;
}

std::string_view ThunarActionsTemplate()
{
    return ${thunar};
}

}  // namespace pyxa
")
file(COPY_FILE ${OUTPUT}.part ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.part)
