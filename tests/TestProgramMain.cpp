/*
 * Passes the command line to runNamed and exits with its result.
 */
#include "TestMain.h"

int main(int argc, char **argv)
{
    return OrvoTest::runNamed(argc, argv);
}
