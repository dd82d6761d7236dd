/*
 * Program entry: hands the command line to RunApplication, returning its result.
 */
#include "app/start.h"

int main(int argc, char** argv) { return sorinda::RunApplication(argc, argv); }
