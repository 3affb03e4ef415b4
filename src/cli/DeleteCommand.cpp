/*
 * Deletes the catalogue items named on the command line, then saves. Every path is looked up
 * first, so one unknown path ends the run before anything is deleted. BranchRoots drops the paths
 * that lie in another given branch, and duplicates, so each branch is deleted once. For each
 * remaining root, its name and deletion comment are read, the branch is deleted and the deletion
 * recorded, and the file and folder counts are added into the status text passed to the save.
 */
#include "ContainerCommand.h"
#include "VisibleText.h"
#include "editing/DeleteItems.h"

#include <algorithm>

namespace pyxa::cli {

namespace {

// The nodes without those that lie in the branch of another one (or repeat it): deleting that
// one takes them along.
std::vector<TTreeNode*> BranchRoots(const std::vector<TTreeNode*>& nodes)
{
    std::vector<TTreeNode*> roots;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto inOther = [&](size_t k) {
            // Node i is covered by k when IsInBranch holds for it against k; of two equal entries,
            // only an earlier one covers a later one, so the first survives; the check is
            // quadratic in the number of paths.
            return k != i && IsInBranch(nodes[i], nodes[k]) && (nodes[i] != nodes[k] || k < i);
        };
        bool covered = false;
        for (size_t k = 0; k < nodes.size() && !covered; ++k)
            covered = inOther(k);
        if (!covered)
            roots.push_back(nodes[i]);
    }
    return roots;
}

class DeleteCommand : public TContainerCommand {
public:
    std::string Name() const override { return "delete"; }
    std::string Summary() const override { return "delete files and folders, then save"; }
    std::string Description() const override
    {
        return "Deletes each PATH, a folder with everything in it, without asking, then saves. A restricted\n"
               "folder is deleted without its password. When no file went, only the catalogue is saved.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE"), Positional("PATH", wfRepeats)}; }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        std::vector<TTreeNode*> nodes;
        for (size_t i = 1; i < args.Positionals.size(); ++i) {
            TTreeNode* node = session.FindItem(args.Positionals[i]);
            if (!node)
                return ecItemsFailed;
            nodes.push_back(node);
        }
        TDeleteCounts total;
        for (TTreeNode* node : BranchRoots(nodes)) {
            // The name and comment are read before DeleteBranch changes the tree.
            const std::string name = node->Text();
            const std::string comment = DeletionComment(node);
            const TDeleteCounts counts = DeleteBranch(session.Container, node);
            RecordDeletion(session.Container, counts, comment, name);
            total.Files += counts.Files;
            total.Folders += counts.Folders;
        }
        // The summed counts, turned into text by DeletedText, go to SaveEdits as the run's status.
        return session.SaveEdits(args.Positionals[0], DeletedText(total)) ? ecSuccess : ecItemsFailed;
    }
};

}  // namespace

std::unique_ptr<TCommand> MakeDeleteCommand()
{
    return std::make_unique<DeleteCommand>();
}

}  // namespace pyxa::cli
