// The game executable: everything from the command line to the end of the
// game is GameStartup's, in launch order.
#include "game/GameStartup.h"

int main(int argc, char** argv)
{
    return quorvane::GameStartup::run(argc, argv);
}
