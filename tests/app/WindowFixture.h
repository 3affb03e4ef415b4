#pragma once
// What the window tests share: a temporary folder that also holds the working and configuration
// folders, files to add, items put straight into the catalogue, and a started main window.

#include "CatalogueModel.h"
#include "CatalogueView.h"
#include "MainForm.h"
#include "ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace pyxa::test {

class TWindowFolder {
public:
    TWindowFolder()
    {
        QDir(Temp.path()).mkdir("tmp");
        qputenv("TMPDIR", Path("tmp").toUtf8());
        // Keeps the settings file of a test run out of the user's own configuration.
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        // And the window's channel out of the user's session, where helpers would find it.
        QDir(Temp.path()).mkdir("runtime");
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", Path("runtime").toUtf8());
    }
    bool IsValid() const { return Temp.isValid(); }
    QString Path(const QString& name) const { return QDir(Temp.path()).filePath(name); }
    QString WriteFile(const QString& name, const QByteArray& content) const
    {
        const QString path = Path(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

private:
    QTemporaryDir Temp;
};

// Shows the form and lets its start-up run.
inline void Start(TMainForm& form)
{
    form.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void AddTwoFiles(TMainForm& form, TScriptedDialogs& dialogs, const TWindowFolder& folder)
{
    dialogs.OpenAnswers.push_back(
        {folder.WriteFile("one.txt", "first file"), folder.WriteFile("two.txt", QByteArray(5000, 'x'))});
    form.AddFilesBtClick();
}

// Puts an item straight into the catalogue, as opening a container would.
inline TTreeNode* AddNode(TMainForm& form, TTreeNode* parent, const std::string& name, bool folder, int64_t size = 0)
{
    auto item = std::make_unique<TItemInfo>();
    item->Name = name;
    item->IsFolder = folder;
    item->Size = size;
    return form.Container.Tree.Add(parent, std::move(item));
}

// Selects the node in the main tree as a click would (nothing for null).
inline void SelectNode(TMainForm& form, const TTreeNode* node)
{
    form.TreeView->setCurrentIndex(form.Model->IndexOf(node));
}

}  // namespace pyxa::test
