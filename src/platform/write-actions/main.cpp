// pyxa-write-actions SHELLEXT FOLDER: writes the file-manager action files for the pyxa-shellext
// at SHELLEXT into FOLDER as they go under share/ (Thunar's as pyxa/thunar-uca.xml). The install
// runs it with the installed program's path.

#include "FileManagerActions.h"
#include "IntegrationFiles.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pyxa-write-actions SHELLEXT FOLDER\n");
        return 2;
    }
    const fs::path shellext = argv[1];
    const fs::path folder = argv[2];
    bool written = true;
    for (const pyxa::TIntegrationFile& file : pyxa::FileManagerActionFiles(shellext))
        written = pyxa::WriteIntegrationFile(folder / file.RelativePath, file.Text, file.Executable) && written;
    written =
        pyxa::WriteIntegrationFile(folder / "pyxa" / "thunar-uca.xml", pyxa::ThunarActionsText(shellext), false) &&
        written;
    if (!written) {
        std::fprintf(stderr, "pyxa-write-actions: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
