/*
 * Passes the arguments on; RunCommandLine's result becomes the exit status.
 */
#include "hosts/command_line.h"

int main(int argc, char** argv) { return App::RunCommandLine(argc, argv); }
