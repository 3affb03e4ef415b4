/*
 * Declares one factory per pyxa-cli command, each returning a new command object that the caller
 * owns through unique_ptr. Encrypt and decrypt come from one class built with a flag, and so do
 * lock and unlock, so two factories can share one implementation and differ only in the flag they
 * pass.
 */
#pragma once
// The factories of the pyxa-cli commands, one per command file.

#include "Command.h"

namespace pyxa::cli {

std::unique_ptr<TCommand> MakeCreateCommand();
std::unique_ptr<TCommand> MakeAddCommand();
std::unique_ptr<TCommand> MakeExtractCommand();
std::unique_ptr<TCommand> MakeTestCommand();
std::unique_ptr<TCommand> MakeEncryptCommand();
std::unique_ptr<TCommand> MakeDecryptCommand();
std::unique_ptr<TCommand> MakeWipeCommand();
std::unique_ptr<TCommand> MakeListCommand();
std::unique_ptr<TCommand> MakeInfoCommand();
std::unique_ptr<TCommand> MakeFindCommand();
std::unique_ptr<TCommand> MakeMkdirCommand();
std::unique_ptr<TCommand> MakeRenameCommand();
std::unique_ptr<TCommand> MakeMoveCommand();
std::unique_ptr<TCommand> MakeDeleteCommand();
std::unique_ptr<TCommand> MakeSortCommand();
std::unique_ptr<TCommand> MakeCommentCommand();
std::unique_ptr<TCommand> MakeColorCommand();
std::unique_ptr<TCommand> MakeRestrictCommand();
std::unique_ptr<TCommand> MakeUnrestrictCommand();
std::unique_ptr<TCommand> MakeLockCommand();
std::unique_ptr<TCommand> MakeUnlockCommand();

}  // namespace pyxa::cli
