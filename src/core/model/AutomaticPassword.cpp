/*
 * Stores the automatic password on the container, then puts a status line saying whether it was
 * cleared or assigned.
 */
#include "model/AutomaticPassword.h"

namespace pyxa {

void ApplyGlobalPassword(TContainer& container, const std::string& password)
{
    container.SetGlobalPassword(password);
    container.Host.SetStatusText(password.empty() ? "Automatic password has been cleared."
                                                  : "Automatic password has been assigned.");
}

}  // namespace pyxa
