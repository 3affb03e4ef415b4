#pragma once
// An item's colour and comments: catalogue attributes only, so changing them marks the index
// alone.

#include "model/Container.h"

#include <cstdint>
#include <string>

namespace pyxa {

// color: 0x00BBGGRR. False (nothing changed) while the read-only lock is on.
bool SetItemColor(TContainer& container, TTreeNode& node, int32_t color);
// Stores the text with its lines separated by CR LF, as the index keeps them; an empty text
// removes the comment. False (nothing changed) while the read-only lock is on.
bool SetItemComments(TContainer& container, TTreeNode& node, const std::string& text);
// The comment with "\n" between its lines, for editors and terminals.
std::string CommentText(const TItemInfo& item);

}  // namespace pyxa
