// Folivant's entry point.
#include "shell/u_cmdline.h"

int main(int argc, char **argv)
{
    // The help screen is all a help request gets: it ends the run before any
    // window exists and before the configuration is touched.
    InitCmdOptions(CommandLineParameters(argc, argv));
    if (CmdOptions().ShowHelp()) {
        TCmdOptions::PrintHelp();
        return 1;
    }
    // The windows and the start-up dispatch join here.
    return 0;
}
