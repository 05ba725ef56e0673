/*
 * Start-up hook for the shell: forwards entirely to ShellServices::install().
 */
#include "shell/ShellRegistration.h"

#include "shell/startup/ShellServices.h"

namespace quorvane {

void ShellRegistration::registerAll()
{
    ShellServices::install();
}

} // namespace quorvane
