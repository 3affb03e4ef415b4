/*
 * Implements the "mkdir" command. PATH is split into names, and the folder above the last name is
 * either looked up or, with --parents, built step by step. The last name is then added the way the
 * window does it: a new folder is created under the selected item and given its name. Lookups go
 * through the session, which opens restricted folders on the way. A missing parent or a refused
 * name ends the run before SaveEdits is reached.
 */
#include "CataloguePath.h"
#include "ContainerCommand.h"
#include "editing/NewFolder.h"
#include "editing/Rename.h"

namespace pyxa::cli {

namespace {

// A new folder under parent (null: the top level) named name, made as the window makes one: a new
// folder, then its name typed in. Null when the name is refused.
TTreeNode* NewFolder(TContainer& container, TTreeNode* parent, const std::string& name)
{
    // CreateFolderCommand takes only the container, so parent reaches it through the selection; a
    // null parent means the top level.
    container.SetSelectedItem(parent);
    TTreeNode* folder = CreateFolderCommand(container);
    // A folder that could not be made and a refused name both give null, so callers handle them
    // alike.
    if (!folder || RenameItem(container, *folder, name) == TRenameResult::Refused)
        return nullptr;
    return folder;
}

// Joins with "/" and no leading slash: {"a", "b"} gives "a/b", and no names give "".
std::string JoinedPath(const std::vector<std::string>& names)
{
    std::string path;
    for (const std::string& name : names)
        path += (path.empty() ? "" : "/") + name;
    return path;
}

class MkdirCommand : public TContainerCommand {
public:
    std::string Name() const override { return "mkdir"; }
    std::string Summary() const override { return "create a folder in the catalogue, then save"; }
    std::string Description() const override
    {
        return "Creates the folder PATH (names joined by \"/\") and saves the catalogue alone. The folder\n"
               "above it must exist, unless --parents is given: then every missing folder on the way is\n"
               "created and folders that exist already are fine. Refused (exit status 1) when a folder of\n"
               "exactly that name is there already.";
    }

protected:
    std::vector<TUsageWord> Usage() const override
    {
        return {Positional("ARCHIVE"), Positional("PATH"),
                OptionWord({"parents", false, "", "create missing folders above PATH too"})};
    }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        const std::vector<std::string> names = PathNames(args.Positionals[1]);
        // No names leave nothing to create, so this is a usage error rather than a failed item.
        if (names.empty()) {
            session.Context.Err << "No folder name given.\n";
            return ecUsage;
        }
        TTreeNode* parent = nullptr;
        // With a single name the new folder goes at the top level and parent stays null.
        if (names.size() > 1) {
            const std::vector<std::string> above(names.begin(), names.end() - 1);
            // E.g. "x/y/z" gives above = {"x", "y"}; without --parents FindItem looks up "x/y/"
            // and reports itself when the folder is missing.
            parent = args.Has("parents") ? MakeFolders(session, above) : session.FindItem(JoinedPath(above) + "/");
            if (!parent)
                return ecItemsFailed;
        }
        // With --parents, an existing folder of the last name counts as done and nothing is saved;
        // without it, NewFolder runs and its rename is what refuses the duplicate.
        if (args.Has("parents") && ChildNamed(session.Container.Tree, parent, names.back(), true))
            return ecSuccess;
        if (!NewFolder(session.Container, parent, names.back()))
            return ecItemsFailed;
        return session.SaveEdits(args.Positionals[0]) ? ecSuccess : ecItemsFailed;
    }

private:
    // The folder the names lead to, every missing one on the way created.
    static TTreeNode* MakeFolders(TSession& session, const std::vector<std::string>& names)
    {
        // Null stands for the top level, so the first name is looked up there. E.g. {"a", "b"}
        // with only "a" present: "a" is reused and entered, then "b" is created inside it.
        TTreeNode* folder = nullptr;
        for (const std::string& name : names) {
            // A folder is entered before looking inside it, so a restricted one is opened with its
            // password first; if it stays closed, the chain stops.
            if (folder && !session.EnterFolder(*folder))
                return nullptr;
            TTreeNode* existing = ChildNamed(session.Container.Tree, folder, name, true);
            folder = existing ? existing : NewFolder(session.Container, folder, name);
            if (!folder)
                return nullptr;
        }
        return folder;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeMkdirCommand()
{
    return std::make_unique<MkdirCommand>();
}

}  // namespace pyxa::cli
