/*
 * Hands the arguments after the program name to RunCommand and returns its status.
 */
#include <iostream>

#include "tools/kezpack/KezPackCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kezpack::RunCommand(args, std::cout, std::cerr);
}
