/*
 * Builds the desktop that the tests run against. SetUp creates a temporary root and writes a MIME
 * package, which it compiles with update-mime-database. It then writes desktop entries, a MIME
 * cache index, a recording script and the user's defaults, and finally points the XDG and session
 * variables at the root. Every writer reads FRoot, so the root must exist before they run. The
 * variables come last, once the files they point to are in place. TearDown deletes the whole tree.
 */
#include "DesktopEnvironment.h"

#include "IntegrationFiles.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace pyxa::test {

namespace fs = std::filesystem;

namespace {

// text/plain gets the *.txt glob. The orphan type has a glob but is listed by no desktop entry, so
// looking up its application finds none.
constexpr const char* kMimePackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/plain">
    <comment>plain text document</comment>
    <glob pattern="*.txt"/>
  </mime-type>
  <mime-type type="application/x-pyxa-orphan">
    <comment>a type no application opens</comment>
    <glob pattern="*.pyxaorphan"/>
  </mime-type>
</mime-info>
)";

// Mime types are passed already ending in ";", as the desktop entry format lists them.
std::string DesktopEntry(const std::string& name, const std::string& exec, const std::string& mimeTypes)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nMimeType=" + mimeTypes + "\n";
}

}  // namespace

void DesktopEnvironment::SetUp()
{
    FRoot = std::make_unique<TempDir>();
    WriteMimeDatabase();
    WriteApplications();
    SetVariables();
}

void DesktopEnvironment::TearDown()
{
    FRoot.reset();
}

fs::path DesktopEnvironment::OpenedRecord()
{
    return FRoot->Path() / "data" / "opened";
}

void DesktopEnvironment::WriteMimeDatabase() const
{
    const fs::path mime = FRoot->Path() / "data" / "mime";
    WriteFile(mime / "packages" / "pyxa-test.xml", kMimePackage);
    // Throws rather than continuing, so a machine without the tool fails at setup instead of in
    // tests that would see no types.
    if (!RunQuietly({"update-mime-database", mime.string()}))
        throw std::runtime_error("update-mime-database (shared-mime-info) failed or is not installed");
}

void DesktopEnvironment::WriteApplications() const
{
    const fs::path applications = FRoot->Path() / "data" / "applications";
    WriteFile(applications / "pyxa-test-viewer.desktop", DesktopEntry("Viewer", kViewerCommand, "text/plain;"));
    // A second text/plain handler that does nothing, so that the test can tell the default choice
    // apart from the first one in the cache.
    WriteFile(applications / "pyxa-test-other.desktop", DesktopEntry("Other", "/usr/bin/false %F", "text/plain;"));
    // The index that update-desktop-database would write. It ranks the other application first,
    // so only the user's default choice below picks the viewer.
    WriteFile(applications / "mimeinfo.cache",
              "[MIME Cache]\ntext/plain=pyxa-test-other.desktop;pyxa-test-viewer.desktop;\n");

    // Stands in for the browser: leaves its first argument where the tests look for it.
    const fs::path recorder = FRoot->Path() / "data" / "record-open";
    const std::string record = OpenedRecord().string();
    // The script writes the argument without a trailing newline to a ".part" file, then renames
    // it. A test waiting for the record file therefore never reads it half written.
    WriteFile(recorder, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record + ".part\" && mv \"" + record + ".part\" \"" +
                            record + "\"\n");
    // Owner read, write and execute only, enough for the browser entry's Exec line to run the
    // script.
    fs::permissions(recorder, fs::perms::owner_all);
    const std::string scheme = std::string("x-scheme-handler/") + kRecordedScheme;
    WriteFile(applications / "pyxa-test-browser.desktop",
              DesktopEntry("Browser", "\"" + recorder.string() + "\" %u", scheme + ";"));

    // The defaults name the viewer for text/plain and the recorder for the test scheme. Without
    // them, the cache order would pick the other application.
    WriteFile(FRoot->Path() / "config" / "mimeapps.list",
              "[Default Applications]\ntext/plain=pyxa-test-viewer.desktop\n" + scheme +
                  "=pyxa-test-browser.desktop\n");
}

void DesktopEnvironment::SetVariables() const
{
    const fs::path root = FRoot->Path();
    fs::create_directories(root / "empty");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // Points XDG_DATA_DIRS and XDG_CONFIG_DIRS at an empty folder, so no system-wide MIME data,
    // entries or defaults are found.
    setenv("XDG_DATA_DIRS", (root / "empty").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "empty").c_str(), 1);
    // Unset so that no desktop-specific defaults file is looked for.
    unsetenv("XDG_CURRENT_DESKTOP");
    // Launching talks to no session bus and no virtual file system of the machine.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
    setenv("GIO_USE_VFS", "local", 1);
}

}  // namespace pyxa::test
