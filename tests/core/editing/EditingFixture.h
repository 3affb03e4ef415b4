/*
 * Test fixture that owns a scripted host and a container built on it. Tests build the tree from an
 * outline, reach nodes by their outline path, select them, and read the tree and the selection
 * back as outlines. EditingCaseTest adds a parameter type to the same fixture.
 */
#pragma once
// A container over a scripted host, with its tree written as an outline.

#include "model/Container.h"
#include "support/FakeHost.h"
#include "support/NamedCase.h"
#include "support/TreeOutline.h"

#include <gtest/gtest.h>

namespace pyxa::test {

class EditingTest : public ::testing::Test {
protected:
    void Build(const TOutline& outline) { BuildTree(Container.Tree, outline); }
    TTreeNode* At(const std::string& path) const { return NodeAt(Container.Tree, path); }
    void Select(const std::string& path) { Container.SetSelectedItem(path.empty() ? nullptr : At(path)); }
    TOutline Tree() const { return Outline(Container.Tree); }
    std::string Selected() const
    {
        return Container.SelectedItem() ? OutlinePath(*Container.SelectedItem()) : std::string();
    }
    void Restrict(const std::string& path, const std::string& password)
    {
        At(path)->Item().Encrypted = true;
        At(path)->Item().TmpPass = password;
    }

    FakeHost Host;
    // Declared after Host because members are built in declaration order and the container takes
    // the host.
    TContainer Container {Host};
};

template <typename Case>
class EditingCaseTest : public EditingTest, public ::testing::WithParamInterface<Case> {
};

}  // namespace pyxa::test
