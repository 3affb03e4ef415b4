/*
 * Checks that the integration files built for a given shellext path make each file manager run
 * that program with the right verb and the selected paths, whatever characters the path holds.
 * Each file manager's expansion of its command line is modeled here. DolphinCommands reads
 * desktop-entry actions through BuildOpenCommand. NemoCommands puts double-quoted paths in place
 * of %F and splits the line as a shell would. ThunarCommands puts shell-quoted paths in place of
 * %F. The argument vectors are compared with Expected, which is shellext, then verb, then paths;
 * further tests check placeholders and executable flags.
 */
#include "ExtensionInfo.h"
#include "FileManagerActions.h"

#include "support/NamedCase.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pyxa {
namespace {

using test::PrintTo;

using TArguments = std::vector<std::string>;

// What each file manager runs for an entry: the program, the verb and the selected paths.
struct TCommand {
    std::string Caption;
    TArguments Arguments;
};

struct TShellextCase {
    const char* Name;
    std::string Shellext;
    bool NemoCanRunIt;  // Nemo has no escape for '%'
};

// Selected paths that must come through as they are, also where a shell reads them.
const TArguments kSelection = {"/home/user/My Files/report 1.txt", "/tmp/it's \"odd\" $HOME `id` 100%F.txt"};

// Percent is the one path Nemo cannot run, so its Nemo test is skipped; the other cases cover
// blanks, shell quoting, control characters and non-ASCII text.
const std::vector<TShellextCase> kShellextCases = {
    {"Plain", "/usr/bin/pyxa-shellext", true},
    {"Blanks", "/opt/My Apps/bin/pyxa-shellext", true},
    {"QuotesAndShellCharacters", "/home/o'brien/\"x\" $HOME `id` \\ ; & | * ~/pyxa-shellext", true},
    {"Percent", "/opt/100% sure/%F/pyxa-shellext", false},
    {"LineBreakAndTab", "/tmp/a\nb\tc/pyxa-shellext", true},
    {"NonAscii", "/home/jürgen/Программы/pyxa-shellext", true},
};

// On a parse error this records a test failure but still returns the key file, so the caller's own
// checks run and report what did not match.
std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> LoadKeyFile(const std::string& text)
{
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> keyFile(g_key_file_new(), g_key_file_free);
    GError* error = nullptr;
    if (!g_key_file_load_from_data(keyFile.get(), text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
        ADD_FAILURE() << "not a key file: " << error->message << "\n" << text;
        g_error_free(error);
    }
    return keyFile;
}

std::string KeyFileString(GKeyFile* keyFile, const std::string& group, const char* key)
{
    gchar* value = g_key_file_get_string(keyFile, group.c_str(), key, nullptr);
    // A missing group or key gives an empty string rather than a null pointer.
    std::string result = value != nullptr ? value : "";
    g_free(value);
    return result;
}

// The arguments of a shell command line, read as g_shell_parse_argv (and sh) read them.
TArguments ShellWords(const std::string& line)
{
    gint count = 0;
    gchar** words = nullptr;
    GError* error = nullptr;
    // On a parse error the empty result also fails the caller's comparison.
    if (!g_shell_parse_argv(line.c_str(), &count, &words, &error)) {
        ADD_FAILURE() << "not a shell command line: " << error->message << "\n" << line;
        g_error_free(error);
        return {};
    }
    // words holds count strings; the vector copies them before g_strfreev releases the array.
    TArguments result(words, words + count);
    g_strfreev(words);
    return result;
}

std::string ShellQuote(const std::string& text)
{
    gchar* quoted = g_shell_quote(text.c_str());
    std::string result = quoted;
    g_free(quoted);
    return result;
}

// Replaces only the first occurrence, so a line with two %F keeps the second as it is.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Dolphin: desktop-entry Exec rules. BuildOpenCommand expands one document; the selection's
// first path stands for %F, the rest follows as Dolphin appends it.
std::vector<TCommand> DolphinCommands(const std::string& text)
{
    auto keyFile = LoadKeyFile(text);
    std::vector<TCommand> commands;
    gsize count = 0;
    // Each name in the Actions list selects a "Desktop Action <name>" group, whose Exec and Name
    // give one command.
    gchar** actions = g_key_file_get_string_list(keyFile.get(), "Desktop Entry", "Actions", &count, nullptr);
    for (gsize i = 0; i < count; ++i) {
        const std::string group = std::string("Desktop Action ") + actions[i];
        TArguments arguments = BuildOpenCommand(KeyFileString(keyFile.get(), group, "Exec"), kSelection[0]);
        arguments.insert(arguments.end(), kSelection.begin() + 1, kSelection.end());
        commands.push_back({KeyFileString(keyFile.get(), group, "Name"), arguments});
    }
    // The name list is owned here and freed only after every group has been read.
    g_strfreev(actions);
    return commands;
}

// Nemo: with Quote=double each path is put in double quotes in place of %F (it escapes only the
// path's own quotes), then the line is split as a shell would.
std::vector<TCommand> NemoCommands(const std::string& text)
{
    auto keyFile = LoadKeyFile(text);
    // Only Quote=double is modeled; any other value fails here, and the parsing below still runs.
    EXPECT_EQ(KeyFileString(keyFile.get(), "Nemo Action", "Quote"), "double");
    const std::string exec = KeyFileString(keyFile.get(), "Nemo Action", "Exec");
    // A plain pair with no quotes, $ or backticks, so the Nemo test expects these paths instead of
    // kSelection.
    const std::string plainSelection = "\"/home/user/My Files/report 1.txt\" \"/tmp/b.txt\"";
    // The parsed words must come out as shellext, verb and the two plain paths, in that order.
    TArguments arguments = ShellWords(Replaced(exec, "%F", plainSelection));
    return {{KeyFileString(keyFile.get(), "Nemo Action", "Name"), arguments}};
}

// Thunar: %F becomes the shell-quoted paths, %% a %, and sh -c runs the line.
std::vector<TCommand> ThunarCommands(const std::string& text)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    std::vector<TCommand> commands;
    for (pugi::xml_node action : document.child("actions").children("action")) {
        std::string line = action.child_value("command");
        std::string quotedSelection;
        for (const std::string& path : kSelection)
            quotedSelection += (quotedSelection.empty() ? "" : " ") + ShellQuote(path);
        std::string expanded;
        // One pass over the line: %F becomes the quoted selection and any other %x becomes x, so
        // %% gives %, while a % as the last character is copied as it is. Substituted text is not
        // scanned again, but the line itself is, so a literal % in the shellext must arrive as %%,
        // or a %F inside the path would be replaced by the selection.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '%' && i + 1 < line.size()) {
                const char code = line[++i];
                expanded += code == 'F' ? quotedSelection : std::string(1, code);
            } else {
                expanded += line[i];
            }
        }
        // Shell splitting gives the arguments the program would receive.
        commands.push_back({action.child_value("name"), ShellWords(expanded)});
    }
    return commands;
}

// The paths default to kSelection; the Nemo test passes its plain pair instead.
TArguments Expected(const std::string& shellext, const std::string& verb, const TArguments& paths = kSelection)
{
    TArguments arguments = {shellext, verb};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    return arguments;
}

// Indexed by relative path so tests can look files up by name; a repeated path keeps only the last
// file.
std::map<std::string, TIntegrationFile> FilesByPath(const std::string& shellext)
{
    std::map<std::string, TIntegrationFile> files;
    for (TIntegrationFile& file : FileManagerActionFiles(shellext))
        files[file.RelativePath.string()] = std::move(file);
    return files;
}

class FileManagerActionsShellext : public testing::TestWithParam<TShellextCase> {};

TEST_P(FileManagerActionsShellext, DolphinRunsTheShellextWithTheSelection)
{
    const std::string shellext = GetParam().Shellext;
    const auto files = FilesByPath(shellext);
    const std::vector<std::pair<std::string, std::vector<TCommand>>> expected = {
        {"kio/servicemenus/pyxa-add.desktop", {{"Add to Pyxa file...", Expected(shellext, "add")}}},
        {"kio/servicemenus/pyxa-add-within.desktop",
         {{"Add to Pyxa file...", Expected(shellext, "add")},
          {"Add to Pyxa (within Folder)...", Expected(shellext, "add-within")}}},
        {"kio/servicemenus/pyxa-open.desktop", {{"Open Pyxa file...", Expected(shellext, "open")}}},
    };
    // Each expected file must appear exactly once and give its actions in Actions order; the
    // add-within file carries both the add and the add-within entry.
    for (const auto& [path, commands] : expected) {
        ASSERT_EQ(files.count(path), 1u) << path;
        const std::vector<TCommand> found = DolphinCommands(files.at(path).Text);
        ASSERT_EQ(found.size(), commands.size()) << path;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Caption, commands[i].Caption) << path;
            EXPECT_EQ(found[i].Arguments, commands[i].Arguments) << path;
        }
    }
}

TEST_P(FileManagerActionsShellext, NemoRunsTheShellextWithTheSelection)
{
    if (!GetParam().NemoCanRunIt)
        GTEST_SKIP() << "Nemo has no escape for '%' in a command line";
    const std::string shellext = GetParam().Shellext;
    const auto files = FilesByPath(shellext);
    // The same plain pair that NemoCommands puts in place of %F.
    const TArguments paths = {"/home/user/My Files/report 1.txt", "/tmp/b.txt"};
    const std::vector<std::pair<std::string, TCommand>> expected = {
        {"nemo/actions/pyxa-add.nemo_action", {"Add to Pyxa file...", Expected(shellext, "add", paths)}},
        {"nemo/actions/pyxa-add-within.nemo_action",
         {"Add to Pyxa (within Folder)...", Expected(shellext, "add-within", paths)}},
        {"nemo/actions/pyxa-open.nemo_action", {"Open Pyxa file...", Expected(shellext, "open", paths)}},
    };
    for (const auto& [path, command] : expected) {
        ASSERT_EQ(files.count(path), 1u) << path;
        const std::vector<TCommand> found = NemoCommands(files.at(path).Text);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Caption, command.Caption) << path;
        EXPECT_EQ(found[0].Arguments, command.Arguments) << path;
    }
}

TEST_P(FileManagerActionsShellext, ThunarRunsTheShellextWithTheSelection)
{
    const std::string shellext = GetParam().Shellext;
    // Thunar's actions come as one text holding all three actions, which must appear in the order
    // below.
    const std::vector<TCommand> found = ThunarCommands(ThunarActionsText(shellext));
    const std::vector<TCommand> expected = {
        {"Add to Pyxa file...", Expected(shellext, "add")},
        {"Add to Pyxa (within Folder)...", Expected(shellext, "add-within")},
        {"Open Pyxa file...", Expected(shellext, "open")},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Caption, expected[i].Caption);
        EXPECT_EQ(found[i].Arguments, expected[i].Arguments);
    }
}

TEST_P(FileManagerActionsShellext, NoPlaceholderIsLeft)
{
    // Any "@PYXA_" left in any file, or in the Thunar text, is a template placeholder that was
    // never filled in.
    for (const TIntegrationFile& file : FileManagerActionFiles(GetParam().Shellext))
        EXPECT_EQ(file.Text.find("@PYXA_"), std::string::npos) << file.RelativePath;
    EXPECT_EQ(ThunarActionsText(GetParam().Shellext).find("@PYXA_"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileManagerActionsShellext, testing::ValuesIn(kShellextCases),
                         [](const auto& testInfo) { return testInfo.param.Name; });

TEST(FileManagerActions, EachFileManagerGetsItsFilesAndOnlyDolphinsAreExecutable)
{
    std::map<std::string, bool> executable;
    // The map comparison also fails on any extra or missing file, not only on a wrong flag.
    for (const TIntegrationFile& file : FileManagerActionFiles("/usr/bin/pyxa-shellext"))
        executable[file.RelativePath.string()] = file.Executable;
    const std::map<std::string, bool> expected = {
        {"kio/servicemenus/pyxa-add.desktop", true},   {"kio/servicemenus/pyxa-add-within.desktop", true},
        {"kio/servicemenus/pyxa-open.desktop", true},  {"nautilus-python/extensions/pyxa.py", false},
        {"nemo/actions/pyxa-add.nemo_action", false},  {"nemo/actions/pyxa-add-within.nemo_action", false},
        {"nemo/actions/pyxa-open.nemo_action", false},
    };
    EXPECT_EQ(executable, expected);
}

}  // namespace
}  // namespace pyxa
