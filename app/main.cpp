/*
 * Passes the arguments and the standard streams to runApp and returns its exit status.
 */
#include <iostream>

#include "app/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return app::runApp(args, std::cin, std::cout, std::cerr);
}
