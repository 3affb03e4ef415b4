// "encrypt" and "decrypt": the encryption runs over one item, a folder or the whole catalogue.

#include "ContainerCommand.h"
#include "protection/EncryptionRuns.h"

namespace pyxa::cli {

namespace {

// One class serves both commands; FEncrypt, set by the factory, chooses the name, the texts and
// which run functions are called.
class CryptCommand : public TContainerCommand {
public:
    explicit CryptCommand(bool encrypt) : FEncrypt(encrypt) {}

    std::string Name() const override { return FEncrypt ? "encrypt" : "decrypt"; }
    std::string Summary() const override
    {
        return FEncrypt ? "encrypt files with AES, then save" : "decrypt files, then save";
    }
    std::string Description() const override
    {
        return std::string(FEncrypt ? "Encrypts" : "Decrypts") +
               " the file PATH, every file below the folder PATH, or every file of the container\n"
               "when no PATH is given, then saves. The password comes from --password-env,\n"
               "--password-file or a prompt on the terminal.";
    }

protected:
    std::vector<TUsageWord> Usage() const override { return {Positional("ARCHIVE"), Positional("PATH", wfOptional)}; }
    bool TakesPasswords() const override { return true; }
    bool ChangesCatalogue(const TParsedArgs&) const override { return true; }

    int Run(TSession& session, const TParsedArgs& args) override
    {
        TContainer& container = session.Container;
        TTreeNode* node = nullptr;
        // With PATH, the item must exist or the result is exit 2; without it, the selection stays
        // null and the folder run covers the whole container.
        if (args.Positionals.size() == 2) {
            node = session.FindItem(args.Positionals[1]);
            if (!node)
                return ecUsage;
        }
        container.SetSelectedItem(node);
        // A password given for the run serves as the automatic password, in place of the prompt.
        if (session.GivenPassword)
            container.SetGlobalPassword(*session.GivenPassword);
        // A file node picks the item run; a folder node or no node picks the folder run, so
        // "encrypt ARCHIVE docs", where docs is a folder, calls EncryptFolderCommand.
        const bool single = node && !node->IsFolder();
        const std::optional<TCryptRunTotals> totals =
            FEncrypt ? (single ? EncryptItemCommand(container) : EncryptFolderCommand(container))
                     : (single ? DecryptItemCommand(container) : DecryptFolderCommand(container));
        // Status is printed after the run and again after the save, so the messages of both steps
        // appear.
        session.PrintStatus();
        if (!totals)
            return ecItemsFailed;
        // The file is saved only if the run changed something; an unchanged container is left as
        // it is on disk.
        if (container.Modified() && session.Save(args.Positionals[0]) != SaveResult::Ok)
            return ecItemsFailed;
        session.PrintStatus();
        // A cancelled run, or any error the host counted, gives exit 1 even after a successful
        // save.
        const bool clean = !totals->Cancelled && session.Host.ErrorCount() == 0;
        return clean ? ecSuccess : ecItemsFailed;
    }

private:
    bool FEncrypt;
};

}  // namespace

std::unique_ptr<TCommand> MakeEncryptCommand()
{
    return std::make_unique<CryptCommand>(true);
}

std::unique_ptr<TCommand> MakeDecryptCommand()
{
    return std::make_unique<CryptCommand>(false);
}

}  // namespace pyxa::cli
