/*
 * Sets an item's colour and comments, converting comment line breaks between the stored CR LF form
 * and plain "\n". Each setter refuses while the container is locked and marks only the index as
 * changed.
 */
#include "editing/ItemMarks.h"

namespace pyxa {

namespace {

// Any of CR LF, LF or a lone CR ends a line.
std::string WithCrLfLines(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            result += "\r\n";
            // A CR directly followed by LF counts as one break: "a\rb\nc\r\n" gives
            // "a\r\nb\r\nc\r\n".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

bool SetItemColor(TContainer& container, TTreeNode& node, int32_t color)
{
    if (container.Locked())
        return false;
    node.Item().Color = color;
    container.SetModified(true, false);
    return true;
}

bool SetItemComments(TContainer& container, TTreeNode& node, const std::string& text)
{
    if (container.Locked())
        return false;
    node.Item().Comments = WithCrLfLines(text);
    container.SetModified(true, false);
    return true;
}

std::string CommentText(const TItemInfo& item)
{
    std::string text;
    text.reserve(item.Comments.size());
    for (size_t i = 0; i < item.Comments.size(); ++i) {
        // Only a CR that begins a CR LF pair is dropped; a lone CR stays in the text.
        if (item.Comments[i] == '\r' && i + 1 < item.Comments.size() && item.Comments[i + 1] == '\n')
            continue;
        text += item.Comments[i];
    }
    return text;
}

}  // namespace pyxa
